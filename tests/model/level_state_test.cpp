/*
 * Checks that a captured state holds the whole level, and that restoring it brings back entries,
 * counters and palette without running the rules that typing runs. The tests place markers,
 * capture, change the level in some way, restore, and then capture again to compare. A LevelMirror
 * registered just before the restore shows whether views were told of what changed, and the
 * message log shows whether a rule spoke up. The log is emptied after each setup step, since
 * placing or clearing may leave messages of its own.
 */
#include "level_fixture.h"
#include "level_mirror.h"

#include "model/edit_rules.h"
#include "model/level_state.h"
#include "model/menu_commands.h"
#include "model/navigation.h"
#include "model/placement.h"

namespace grhw::testing {
namespace {

class LevelStateTest : public LevelTest
{
protected:
    void place(float x, float y) { mapMouseUp(level, MouseButton::Left, x, y); }

    // The Player and two gunners, entry 3 current.
    void placeThree()
    {
        place(1500, 2000);
        place(3000, 4500);
        place(6000, 7000);
        messageLog.take();
    }
};

TEST_F(LevelStateTest, CaptureHoldsEveryPartOfTheLevel)
{
    placeThree();
    // Steps back to entry 2, so that the current entry differs from the entry count and a mix-up
    // of the two captions would show.
    prevClick(level);
    const LevelState state = captureLevelState(level);
    // The vector is indexed by entry number, so three entries need four slots, slot 0 included.
    // Asking for entry 4 is still allowed and gives a record that does not exist.
    ASSERT_EQ(state.entries.size(), 4U);
    // The order is Type, Rank, Team, XPos, ZPos. Z runs against the map's y: 10000 - 4500 = 5500.
    EXPECT_EQ(state.entry(2).texts, (FieldTexts{"2", "1", "2", "3000", "5500"}));
    ASSERT_TRUE(state.entry(3).marker.has_value());
    EXPECT_EQ(state.entry(3).marker->left, 6000.0F);
    EXPECT_EQ(state.entry(3).marker->top, 7000.0F);
    EXPECT_FALSE(state.entry(4).exists());
    EXPECT_EQ(state.frame.entryCount, "3");
    EXPECT_EQ(state.frame.currentEntry, "2");
    EXPECT_EQ(state.frame.shownGroups, std::vector<int>{2});
    EXPECT_EQ(state.frame.selectedOption, ObjectType::Gunner);
    EXPECT_FALSE(state.frame.playerOptionEnabled);
}

// Each case takes the level from one state to another; restoring must bring back the first, told
// to every view, with no rule run and no message.
struct RoundTrip
{
    const char *name;
    void (*change)(Level &);
};

// Each change must leave the level different from placeThree()'s result, or the ASSERT_FALSE in
// the loop stops the test. The lambdas capture nothing, which lets them convert to plain function
// pointers.
const RoundTrip kRoundTrips[] = {
    {"typing", [](Level &l) { l.setField(3, Field::Rank, "7"); }},
    {"a type and its picture", [](Level &l) { l.setField(3, Field::Type, "3"); }},
    {"a corrected coordinate", [](Level &l) { l.setField(2, Field::XPos, "20000"); }},
    {"moving by Z Pos", [](Level &l) { l.setField(2, Field::ZPos, "100"); }},
    {"navigation", [](Level &l) { prevClick(l); }},
    {"palette", [](Level &l) { l.userSelectsOption(ObjectType::Bunker); }},
    {"another placement", [](Level &l) { mapMouseUp(l, MouseButton::Left, 100, 200); }},
    {"New", [](Level &l) { newLevel(l); }},
};

TEST_F(LevelStateTest, RestoreBringsBackTheLevelAndTellsEveryView)
{
    for (const RoundTrip &trip : kRoundTrips) {
        SCOPED_TRACE(trip.name);
        placeThree();
        const LevelState before = captureLevelState(level);
        trip.change(level);
        const LevelState after = captureLevelState(level);
        ASSERT_FALSE(before == after);
        messageLog.take();

        // Created after the change, so the mirror starts from the changed level and can match the
        // restored one only through what restoring announces.
        LevelMirror mirror(level);
        restoreLevelState(level, before);
        EXPECT_EQ(captureLevelState(level), before);
        EXPECT_TRUE(mirror.matchesLevel());
        EXPECT_TRUE(messageLog.take().empty()) << "restoring shows no message";

        // Going forward again covers the opposite direction: where the first restore created an
        // entry, this one destroys it, and the reverse.
        restoreLevelState(level, after);
        EXPECT_EQ(captureLevelState(level), after);
        EXPECT_TRUE(mirror.matchesLevel());
        EXPECT_TRUE(messageLog.take().empty());

        newLevel(level); // back to a cleared map for the next case
        // In the "New" case the level is already cleared, so the newLevel() above is refused with
        // a message. It is dropped here so that it cannot count against the next case.
        messageLog.take();
    }
}

TEST_F(LevelStateTest, RestoreRunsNoRuleOnTextsTheRulesWouldChange)
{
    placeThree();
    // Recorded entries are shared and const. To alter one, the test copies the record, edits the
    // copy and puts a new pointer in its slot.
    LevelState state = captureLevelState(level);
    // A state no rule would let stand: entry 2 typed as the Player, on the Player's team.
    EntryRecord odd = state.entry(2);
    (*odd.texts)[fieldIndex(Field::Type)] = "1";
    (*odd.texts)[fieldIndex(Field::Team)] = "1";
    (*odd.texts)[fieldIndex(Field::XPos)] = "-5";
    state.entries[2] = std::make_shared<const EntryRecord>(odd);
    restoreLevelState(level, state);
    EXPECT_EQ(level.fieldGroup(2)->texts, (FieldTexts{"1", "1", "1", "-5", "5500"}));
    EXPECT_EQ(markerOf(2).left, 3000.0F) << "the marker is restored as recorded, not by rule";
    EXPECT_TRUE(messageLog.take().empty());
}

TEST_F(LevelStateTest, RestoreTouchesOnlyWhatDiffers)
{
    placeThree();
    const LevelState state = captureLevelState(level);
    LevelMirror mirror(level);
    restoreLevelState(level, state);
    EXPECT_EQ(mirror.count, 0) << "the same state announces nothing";

    level.setField(2, Field::Rank, "5");
    // The setField() above was announced too, so the count starts again from 0 to measure the
    // restore alone.
    mirror.count = 0;
    restoreLevelState(level, state);
    EXPECT_EQ(mirror.count, 1) << "one text back, nothing else";
    EXPECT_TRUE(mirror.matchesLevel());
}

TEST_F(LevelStateTest, RestoreCreatesAndDestroysEntriesAndTheirHalves)
{
    // "Empty" still has field group 1 with its starting texts, so the last restore has to rewrite
    // that group's texts as well as remove entries 2 and 3.
    const LevelState empty = captureLevelState(level);
    placeThree();
    const LevelState three = captureLevelState(level);
    newLevel(level); // leaves field group 1 with the Player's texts but no marker 1
    const LevelState cleared = captureLevelState(level);
    EXPECT_TRUE(cleared.entry(1).texts.has_value());
    EXPECT_FALSE(cleared.entry(1).marker.has_value());

    LevelMirror mirror(level);
    // Marker 1 is missing here while field group 1 exists, so the restore must create one half of
    // entry 1 and only update the other.
    restoreLevelState(level, three);
    EXPECT_EQ(captureLevelState(level), three);
    restoreLevelState(level, empty);
    EXPECT_EQ(captureLevelState(level), empty);
    EXPECT_EQ(highestEntry(level), 1);
    EXPECT_EQ(level.fieldGroup(1)->texts,
              (FieldTexts{"Text1", "Text2", "Text3", "Text5", "Text4"}));
    EXPECT_TRUE(mirror.matchesLevel());
    EXPECT_TRUE(messageLog.take().empty());
}

TEST_F(LevelStateTest, StatesCompareByValueNotBySharing)
{
    placeThree();
    LevelState a = captureLevelState(level);
    LevelState b = captureLevelState(level);
    // Comparing the shared pointers compares addresses: the two captures hold separate records,
    // and the states are equal only because their contents are.
    EXPECT_NE(a.entries[2], b.entries[2]);
    EXPECT_EQ(a, b);
    b.entries.push_back(std::make_shared<const EntryRecord>());
    EXPECT_EQ(a, b) << "an empty record is no entry";
    // The frame is compared in full, so one more shown group is enough to make the states differ.
    b.frame.shownGroups.push_back(1);
    EXPECT_FALSE(a == b);
}

} // namespace
} // namespace grhw::testing
