/*
 * Checks what deleting the current entry does to the numbers, markers, texts and counters of the
 * entries left, and when deletion is refused. Tests place entries with map clicks, pick the
 * current one, call deleteCurrentEntry and read the level back. That call takes no entry number,
 * so the right entry must be current first; a placed entry becomes current, so without makeCurrent
 * the last one placed is the target.
 */
#include "level_fixture.h"
#include "level_mirror.h"

#include "model/entry_deletion.h"
#include "model/navigation.h"
#include "model/placement.h"

namespace grhw::testing {
namespace {

class EntryDeletionTest : public LevelTest
{
protected:
    // The Player and gunners at x = 1000, 2000, ... (entry n at 1000 * (n - 1)), one with a
    // rank of its own so a moved entry shows it kept its texts.
    void placeEntries(int count)
    {
        mapMouseUp(level, MouseButton::Left, 10, 10);
        for (int entry = 2; entry <= count; ++entry) {
            mapMouseUp(level, MouseButton::Left, static_cast<float>(1000 * (entry - 1)), 500);
            // Entry 2 gets rank 12, entry 3 rank 13 and so on, which tells apart gunners otherwise
            // alike but for their place.
            level.setField(entry, Field::Rank, std::to_string(10 + entry));
        }
        // Placement runs rules that leave messages; emptying the log here lets a test read later
        // ones as the deletion's own.
        messageLog.take();
    }
    void makeCurrent(int entry)
    {
        markerClick(level, entry);
        ASSERT_EQ(currentEntryNumber(level), entry);
    }
    // Returns a copy, so texts taken before a deletion stay as they were. The entry must have a
    // field group.
    FieldTexts texts(int entry) const { return level.fieldGroup(entry)->texts; }
};

TEST_F(EntryDeletionTest, AMiddleEntryClosesTheGapAndStaysCurrentByNumber)
{
    placeEntries(4);
    makeCurrent(2);
    const FieldTexts third = texts(3);
    const FieldTexts fourth = texts(4);
    const Marker thirdMarker = markerOf(3);
    LevelMirror mirror(level);
    ASSERT_TRUE(canDeleteCurrentEntry(level));
    deleteCurrentEntry(level);

    EXPECT_EQ(texts(2), third);
    EXPECT_EQ(texts(3), fourth);
    EXPECT_EQ(markerOf(2), thirdMarker);
    // The old entry 4 stood at 1000 * 3 = 3000, so this is its marker under the number 3.
    EXPECT_EQ(markerOf(3).left, 3000.0F);
    EXPECT_FALSE(level.hasMarker(4));
    EXPECT_FALSE(level.hasFieldGroup(4));
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "3");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "2");
    EXPECT_EQ(shownGroups(), std::vector<int>{2});
    EXPECT_TRUE(messageLog.take().empty()) << "no rule runs";
    EXPECT_TRUE(mirror.matchesLevel());
}

TEST_F(EntryDeletionTest, TheLastEntryMakesTheNewLastOneCurrent)
{
    placeEntries(3);
    ASSERT_EQ(currentEntryNumber(level), 3);
    deleteCurrentEntry(level);
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "2");
    EXPECT_EQ(shownGroups(), std::vector<int>{2});
    EXPECT_FALSE(level.hasMarker(3));

    deleteCurrentEntry(level); // down to the Player alone
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "1");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");
    EXPECT_EQ(shownGroups(), std::vector<int>{1});
    // The Y text counts upwards from 10000: the Player clicked at 10 from the top reads 10000 - 10
    // = 9990.
    EXPECT_EQ(texts(1), (FieldTexts{"1", "1", "1", "10", "9990"}));
    EXPECT_FALSE(canDeleteCurrentEntry(level));
}

TEST_F(EntryDeletionTest, ThePlayerIsNeverDeleted)
{
    placeEntries(3);
    makeCurrent(1);
    EXPECT_FALSE(canDeleteCurrentEntry(level));
    // Called in spite of the refusal above: the function itself must leave the level alone.
    deleteCurrentEntry(level);
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "3");
    EXPECT_TRUE(level.hasMarker(1));
    EXPECT_TRUE(level.hasMarker(3));
    EXPECT_TRUE(messageLog.take().empty());
}

TEST_F(EntryDeletionTest, FreesAMapWhoseEnemiesCameBeforeThePlayer)
{
    level.userSelectsOption(ObjectType::Gunner);
    mapMouseUp(level, MouseButton::Left, 3000, 4500);
    mapMouseUp(level, MouseButton::Left, 4000, 4500);
    // Number 1 stays reserved for the Player, so two gunners become entries 2 and 3.
    ASSERT_EQ(currentEntryNumber(level), 3);
    deleteCurrentEntry(level);
    deleteCurrentEntry(level);
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "1");
    EXPECT_EQ(highestEntry(level), 1);
    EXPECT_FALSE(level.hasMarker(1));
}

} // namespace
} // namespace grhw::testing
