#include "level_fixture.h"
#include "level_mirror.h"

#include "model/edit_rules.h"
#include "model/entry_deletion.h"
#include "model/level_history.h"
#include "model/level_loading.h"
#include "model/level_state.h"
#include "model/marker_drag.h"
#include "model/menu_commands.h"
#include "model/navigation.h"
#include "model/placement.h"

#include <algorithm>
#include <map>
#include <set>

namespace grhw::testing {
namespace {

// The level with its history, driven as the windows drive it: every action that may change
// the level recorded as a step, keystrokes through editField, other actions ending the run.
class LevelHistoryTest : public LevelTest
{
public:
    void place(float x, float y)
    {
        history.recordStep(stepLabels::placement(level),
                           [&] { mapMouseUp(level, MouseButton::Left, x, y); });
    }
    void typeKeys(int entry, Field field, const std::string &keys)
    {
        for (char key : keys) {
            history.editField(entry, field, level.field(entry, field) + key);
        }
    }
    void backspace(int entry, Field field)
    {
        std::string text = level.field(entry, field);
        text.pop_back();
        history.editField(entry, field, text);
    }
    void next()
    {
        history.endEditRun();
        nextClick(level);
    }
    void prev()
    {
        history.endEditRun();
        prevClick(level);
    }
    void drop(int entry, float left, float top)
    {
        history.recordStep(stepLabels::drag(level, entry),
                           [&] { dropMarker(level, entry, left, top); });
    }
    void deleteEntry()
    {
        history.recordStep(stepLabels::kDeleteEntry, [&] { deleteCurrentEntry(level); });
    }
    void clearLevel()
    {
        history.recordStep(stepLabels::kNew, [&] { newLevel(level); });
    }

    // The Player and two gunners, entry 3 current; three steps.
    void placeThree()
    {
        place(1500, 2000);
        place(3000, 4500);
        place(6000, 7000);
        messageLog.take();
    }

    void expectCounts(std::size_t undo, std::size_t redo)
    {
        EXPECT_EQ(history.undoCount(), undo);
        EXPECT_EQ(history.redoCount(), redo);
        EXPECT_EQ(history.canUndo(), undo > 0);
        EXPECT_EQ(history.canRedo(), redo > 0);
    }

    LevelState state() const { return captureLevelState(level); }
    LevelHistory &steps() { return history; }

protected:
    LevelHistory history{level};
};

using Action = void (*)(LevelHistoryTest &);

TEST_F(LevelHistoryTest, StartsWithNothingToUndoOrRedo)
{
    expectCounts(0, 0);
    EXPECT_EQ(history.undoLabel(), "");
    history.undo();
    history.redo();
    EXPECT_FALSE(history.isUnsaved());
}

// Each step type: Undo puts back the level before it, Redo the level after it, with no rule and
// no message, and every view follows.
struct StepCase
{
    const char *label;
    Action act;
};

void PrintTo(const StepCase &step, std::ostream *out)
{
    *out << step.label;
}

class StepTypes : public LevelHistoryTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(StepTypes, UndoAndRedoPutTheLevelBackWithoutRulesOrMessages)
{
    placeThree();
    prev(); // entry 2 current: Undo must bring back the current entry too
    const LevelState before = state();
    GetParam().act(*this);
    history.endEditRun();
    const LevelState after = state();
    ASSERT_FALSE(before == after);
    expectCounts(4, 0);
    EXPECT_EQ(history.undoLabel(), GetParam().label);
    messageLog.take();

    LevelMirror mirror(level);
    history.undo();
    EXPECT_EQ(state(), before);
    expectCounts(3, 1);
    EXPECT_EQ(history.redoLabel(), GetParam().label);
    history.redo();
    EXPECT_EQ(state(), after);
    expectCounts(4, 0);
    EXPECT_TRUE(mirror.matchesLevel());
    EXPECT_TRUE(messageLog.take().empty()) << "Undo and Redo show no message";
}

const StepCase kStepCases[] = {
    {"Place Gunner", [](LevelHistoryTest &d) { d.place(8000, 100); }},
    {"Edit Rank", [](LevelHistoryTest &d) { d.typeKeys(2, Field::Rank, "23"); }},
    {"Edit Type", [](LevelHistoryTest &d) { d.steps().editField(2, Field::Type, "3"); }},
    {"Move Gunner", [](LevelHistoryTest &d) { d.drop(3, 100, 200); }},
    {"Delete Entry", [](LevelHistoryTest &d) { d.deleteEntry(); }},
    {"New", [](LevelHistoryTest &d) { d.clearLevel(); }},
};

INSTANTIATE_TEST_SUITE_P(Steps, StepTypes, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase> &param) {
                             std::string name = param.param.label;
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(LevelHistoryTest, UndoOfAPlacementTakesBackItsMessagesCorrectionsAndPalette)
{
    place(1500, 2000);
    EXPECT_EQ(messageLog.take(), Messages{std::string(messages::kFirstEntryMustBePlayer)});
    EXPECT_EQ(history.undoLabel(), "Place Player");
    history.undo();
    EXPECT_TRUE(messageLog.take().empty());
    EXPECT_FALSE(level.hasMarker(1));
    EXPECT_EQ(level.fieldGroup(1)->texts,
              (FieldTexts{"Text1", "Text2", "Text3", "Text5", "Text4"}));
    EXPECT_TRUE(level.isPlayerOptionEnabled());
    EXPECT_EQ(level.selectedOption(), ObjectType::Player);
    history.redo();
    EXPECT_TRUE(messageLog.take().empty());
    EXPECT_EQ(level.fieldGroup(1)->texts, (FieldTexts{"1", "1", "1", "1500", "8000"}));
    EXPECT_EQ(markerOf(1).left, 1500.0F);
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
}

TEST_F(LevelHistoryTest, EditsOfOneFieldMergeIntoOneStepCountedWhileOpen)
{
    placeThree();
    typeKeys(3, Field::Rank, "2");
    // The open run counts from its first change.
    expectCounts(4, 0);
    typeKeys(3, Field::Rank, "34");
    backspace(3, Field::Rank);
    expectCounts(4, 0);
    EXPECT_EQ(level.field(3, Field::Rank), "123");
    history.undo();
    EXPECT_EQ(level.field(3, Field::Rank), "1");
    expectCounts(3, 1);
}

TEST_F(LevelHistoryTest, AnyOtherActionEndsTheRun)
{
    const struct
    {
        const char *name;
        Action between;
        Field second;      // the field of entry 3 the second run types into
        std::size_t steps; // recorded by the run, the action between and the second run
    } cases[] = {
        {"another field", [](LevelHistoryTest &) {}, Field::Team, 2},
        {"navigation", [](LevelHistoryTest &d) { d.prev(); }, Field::Rank, 2},
        {"a step", [](LevelHistoryTest &d) { d.place(10, 10); }, Field::Rank, 3},
        {"Undo", [](LevelHistoryTest &d) { d.steps().undo(); }, Field::Rank, 1},
        {"Save", [](LevelHistoryTest &d) { d.steps().markSaved(); }, Field::Rank, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        placeThree();
        const std::size_t start = history.undoCount();
        typeKeys(3, Field::Rank, "5");
        c.between(*this);
        // The same field of the same entry after the action is a new run; so is another field
        // with nothing between, which is what the first case shows.
        typeKeys(3, c.second, "6");
        history.endEditRun();
        EXPECT_EQ(history.undoCount() - start, c.steps);
        clearLevel();
    }
}

TEST_F(LevelHistoryTest, TheSameFieldOfAnotherEntryIsAnotherRun)
{
    placeThree();
    typeKeys(3, Field::Rank, "5");
    typeKeys(2, Field::Rank, "5");
    expectCounts(5, 0);
}

TEST_F(LevelHistoryTest, ARunThatEndsWhereItBeganIsNoStep)
{
    placeThree();
    history.undo(); // something to redo
    typeKeys(2, Field::Rank, "7");
    // A run that changed the level is a new step.
    expectCounts(3, 0);
    backspace(2, Field::Rank);
    // Back where it began, the open run counts for nothing.
    expectCounts(2, 1);
    history.endEditRun();
    // And closing it keeps what redo can bring back.
    expectCounts(2, 1);
}

TEST_F(LevelHistoryTest, ActionsThatChangeNothingAreNoSteps)
{
    clearLevel(); // refused: no Player yet
    EXPECT_EQ(messageLog.take().size(), 1U);
    expectCounts(0, 0);
    placeThree();
    drop(3, 6000, 7000); // dropped where it stood, already the current entry
    history.recordStep("Nothing", [] {});
    typeKeys(3, Field::Team, "");
    history.editField(3, Field::Team, level.field(3, Field::Team)); // same text
    history.endEditRun();
    history.beginStep(stepLabels::kDeleteEntry);
    history.beginStep("inner"); // nested: one step with the outer
    history.endStep();
    EXPECT_FALSE(history.endStep());
    expectCounts(3, 0);
}

TEST_F(LevelHistoryTest, InsideAStepEditsBelongToItAndUndoWaits)
{
    placeThree();
    history.beginStep("Paste Entry");
    history.editField(3, Field::Rank, "4");
    history.undo();
    EXPECT_EQ(level.field(3, Field::Rank), "4") << "no Undo in the middle of an action";
    history.editField(3, Field::Team, "5");
    EXPECT_TRUE(history.endStep());
    expectCounts(4, 0);
    EXPECT_EQ(history.undoLabel(), "Paste Entry");
    history.undo();
    EXPECT_EQ(level.field(3, Field::Rank), "1");
    EXPECT_EQ(level.field(3, Field::Team), "2");
}

TEST_F(LevelHistoryTest, NavigationIsNoStepButUndoBringsBackTheCurrentEntry)
{
    placeThree();
    prev();
    prev();
    level.userSelectsOption(ObjectType::Bunker);
    expectCounts(3, 0);
    history.undo();
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "2")
        << "as it was just before the third placement";
    EXPECT_EQ(shownGroups(), std::vector<int>{2});
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
    EXPECT_FALSE(level.hasMarker(3));
}

TEST_F(LevelHistoryTest, ANewStepAfterUndoDropsTheRedoSteps)
{
    placeThree();
    history.undo();
    history.undo();
    expectCounts(1, 2);
    place(9000, 9000);
    expectCounts(2, 0);
    history.redo();
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
    EXPECT_EQ(markerOf(2).left, 9000.0F);
}

TEST_F(LevelHistoryTest, KeepsTheLatestThousandSteps)
{
    place(1500, 2000);
    place(3000, 4500);
    // Alternating fields: each keystroke is a step of its own.
    for (int i = 0; i < 1000; ++i) {
        typeKeys(2, i % 2 == 0 ? Field::Rank : Field::XPos, "1");
    }
    history.endEditRun();
    expectCounts(1000, 0);
    while (history.canUndo()) {
        history.undo();
    }
    EXPECT_EQ(history.redoCount(), 1000U);
    // The two placements and no keystroke would be 1002 steps back; the oldest two are gone.
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
    EXPECT_EQ(level.field(2, Field::Rank), "1");
    EXPECT_EQ(level.field(2, Field::XPos), "3000");
}

TEST_F(LevelHistoryTest, ASmallerLimitDropsTheOldest)
{
    LevelHistory small(level, 2);
    for (float x : {100.0F, 200.0F, 300.0F}) {
        small.recordStep("Place", [&] { mapMouseUp(level, MouseButton::Left, x, 10); });
    }
    EXPECT_EQ(small.undoCount(), 2U);
    small.undo();
    small.undo();
    EXPECT_TRUE(level.hasMarker(1));
    EXPECT_FALSE(level.hasMarker(2));
}

TEST_F(LevelHistoryTest, UnsavedWhenAwayFromTheSavedStepAndTheMapHoldsAnEntry)
{
    EXPECT_FALSE(history.isUnsaved());
    place(1500, 2000);
    EXPECT_TRUE(history.isUnsaved());
    history.undo();
    EXPECT_FALSE(history.isUnsaved()) << "back at the start";
    history.redo();
    place(3000, 4500);
    history.markSaved();
    EXPECT_FALSE(history.isUnsaved());

    typeKeys(2, Field::Rank, "2");
    EXPECT_TRUE(history.isUnsaved()) << "an open run counts";
    backspace(2, Field::Rank);
    EXPECT_FALSE(history.isUnsaved());
    typeKeys(2, Field::Rank, "2");
    history.undo();
    EXPECT_FALSE(history.isUnsaved()) << "Undo back to the saved step";
    history.undo();
    EXPECT_TRUE(history.isUnsaved());
    history.redo();
    EXPECT_FALSE(history.isUnsaved());

    prev();
    EXPECT_FALSE(history.isUnsaved()) << "navigation is no step";

    history.undo();
    place(7000, 7000); // the saved step can no longer be reached
    history.undo();
    EXPECT_TRUE(history.isUnsaved());
}

TEST_F(LevelHistoryTest, AnEmptyMapIsNeverUnsaved)
{
    place(1500, 2000);
    place(3000, 4500);
    history.markSaved();
    clearLevel();
    EXPECT_EQ(history.undoCount(), 3U);
    EXPECT_FALSE(history.isUnsaved()) << "no marker 1 and a count of 1";

    // Enemies before the Player: the count is above 1 with no marker 1.
    level.userSelectsOption(ObjectType::Gunner);
    place(3000, 4500);
    EXPECT_FALSE(level.hasMarker(1));
    EXPECT_TRUE(history.isUnsaved());
}

TEST_F(LevelHistoryTest, AnOpenedLevelIsOneStepAndTheSavedPoint)
{
    // Two entries as a level file holds them: 6n - 1 items.
    const std::vector<std::string> items = {"1", "1", "1", "1500", "8000", "",
                                            "2", "1", "2", "3000", "5500"};
    const LevelState empty = state();
    EXPECT_TRUE(history.recordStep(stepLabels::kOpen, [&] { loadLevel(level, items); }));
    history.markSaved();
    const LevelState opened = state();
    expectCounts(1, 0);
    EXPECT_EQ(history.undoLabel(), "Open");
    EXPECT_FALSE(history.isUnsaved());

    typeKeys(2, Field::Rank, "2");
    EXPECT_TRUE(history.isUnsaved());
    history.undo();
    EXPECT_EQ(state(), opened);
    EXPECT_FALSE(history.isUnsaved());
    history.undo();
    EXPECT_EQ(state(), empty);
    EXPECT_FALSE(history.isUnsaved()) << "an empty map holds nothing to lose";
    history.redo();
    EXPECT_EQ(state(), opened);
    EXPECT_FALSE(history.isUnsaved());
}

TEST_F(LevelHistoryTest, TheSavedPointSurvivesTheOldestStepsBeingDropped)
{
    LevelHistory small(level, 2);
    small.markSaved();
    small.recordStep("Place", [&] { mapMouseUp(level, MouseButton::Left, 100, 10); });
    small.recordStep("Place", [&] { mapMouseUp(level, MouseButton::Left, 200, 10); });
    small.markSaved();
    small.recordStep("Place", [&] { mapMouseUp(level, MouseButton::Left, 300, 10); });
    small.recordStep("Place", [&] { mapMouseUp(level, MouseButton::Left, 400, 10); });
    EXPECT_TRUE(small.isUnsaved());
    small.undo();
    small.undo();
    EXPECT_FALSE(small.isUnsaved()) << "the saved step is the oldest one reachable";
}

TEST_F(LevelHistoryTest, ChangesOutsideAStepAreTakenAsTheyStand)
{
    placeThree();
    level.setField(2, Field::Rank, "9"); // not recorded by the windows' contract
    place(9000, 9000);
    history.undo();
    EXPECT_EQ(level.field(2, Field::Rank), "9") << "only the placement is taken back";
    EXPECT_FALSE(level.hasMarker(4));
}

TEST_F(LevelHistoryTest, AFullLevelGoesAllTheWayBackAndForth)
{
    for (int i = 0; i < 99; ++i) {
        place(static_cast<float>(10 * i), 100);
    }
    messageLog.take();
    for (int i = 0; i < 50; ++i) {
        typeKeys(2 + i % 3, i % 2 == 0 ? Field::Rank : Field::Team, "1");
    }
    history.endEditRun();
    const LevelState edited = state();
    LevelMirror mirror(level);
    expectCounts(149, 0);
    while (history.canUndo()) {
        history.undo();
    }
    EXPECT_EQ(highestEntry(level), 1);
    EXPECT_FALSE(level.hasMarker(1));
    while (history.canRedo()) {
        history.redo();
    }
    EXPECT_EQ(state(), edited);
    EXPECT_TRUE(mirror.matchesLevel());
    EXPECT_TRUE(messageLog.take().empty());
}

// Keeps what the history said each time it told its observer.
class HistoryRecorder : public HistoryObserver
{
public:
    explicit HistoryRecorder(LevelHistory &history) : history_(history)
    {
        history_.addObserver(this);
    }
    ~HistoryRecorder() override { history_.removeObserver(this); }
    HistoryRecorder(const HistoryRecorder &) = delete;
    HistoryRecorder &operator=(const HistoryRecorder &) = delete;

    void historyChanged() override
    {
        told.push_back({history_.undoCount(), history_.redoCount(), history_.isUnsaved()});
    }
    struct Told
    {
        std::size_t undo, redo;
        bool unsaved;
        bool operator==(const Told &) const = default;
    };
    std::vector<Told> told;

private:
    LevelHistory &history_;
};

// An entry keeps its identity when a deletion below it renumbers it, and Undo and Redo bring
// back each entry with the identity it had; a placement after an Undo gets a new one.
TEST_F(LevelHistoryTest, EntryIdsFollowTheirEntriesThroughDeletionUndoAndRedo)
{
    place(1500, 2000);
    place(3000, 4500);
    place(6000, 3000);
    place(7000, 1000);
    const std::vector<EntryId> placed = {level.entryId(1), level.entryId(2), level.entryId(3),
                                         level.entryId(4)};
    EXPECT_EQ(std::set<EntryId>(placed.begin(), placed.end()).size(), 4U);
    EXPECT_EQ(std::count(placed.begin(), placed.end(), kNoEntryId), 0);
    EXPECT_EQ(level.entryWithId(placed[2]), 3);

    // Two entries alike in every text and place still keep their own identities.
    history.recordStep("Make 2 like 3", [&] {
        applyEntryRecord(
            level, 2,
            EntryRecord{captureEntry(level, 3).texts, captureEntry(level, 3).marker, placed[1]});
    });
    history.endEditRun();
    markerClick(level, 2);
    deleteEntry();
    EXPECT_EQ(level.entryId(2), placed[2]) << "entry 3 moved down to 2";
    EXPECT_EQ(level.entryId(3), placed[3]);
    EXPECT_EQ(level.entryId(4), kNoEntryId);
    EXPECT_EQ(level.entryWithId(placed[1]), 0) << "the deleted entry is gone";

    history.undo();
    for (int entry = 1; entry <= 4; ++entry) {
        EXPECT_EQ(level.entryId(entry), placed[entry - 1]) << "entry " << entry;
    }
    history.redo();
    EXPECT_EQ(level.entryId(2), placed[2]);
    EXPECT_EQ(level.entryId(3), placed[3]);

    history.undo();
    history.undo();
    history.undo(); // the fourth placement
    EXPECT_EQ(level.entryId(4), kNoEntryId);
    place(8000, 1000);
    EXPECT_EQ(std::count(placed.begin(), placed.end(), level.entryId(4)), 0)
        << "an identity is never given twice";
}

// A jump to any position leaves the level as the Undos or Redos in between would, and keeps
// every step, so each position can be reached again; the views hear of each entry once.
TEST_F(LevelHistoryTest, AJumpEqualsTheUndosAndRedosInBetween)
{
    placeThree();
    typeKeys(2, Field::Rank, "34");
    next();
    drop(3, 100, 200);
    markerClick(level, 2);
    deleteEntry();
    clearLevel();
    const std::size_t steps = history.undoCount();
    ASSERT_EQ(history.labels().size(), steps);
    EXPECT_EQ(history.labels().front(), "Place Player");
    EXPECT_EQ(history.labels().back(), "New");

    // Undo to a position puts back the frame from before the next step, Redo the one from after
    // the step itself: navigation between steps is no step of its own.
    std::vector<LevelState> undone(steps + 1);
    std::vector<LevelState> redone(steps + 1);
    undone[steps] = state();
    for (std::size_t position = steps; position-- > 0;) {
        history.undo();
        undone[position] = state();
    }
    redone[0] = state();
    for (std::size_t position = 1; position <= steps; ++position) {
        history.redo();
        redone[position] = state();
    }
    for (const std::size_t target :
         {std::size_t{2}, std::size_t{0}, std::size_t{5}, std::size_t{4}, steps, steps - 1}) {
        const bool back = target < history.position();
        history.jumpTo(target);
        EXPECT_EQ(history.position(), target);
        EXPECT_EQ(state(), back ? undone[target] : redone[target]) << "at " << target;
        expectCounts(target, steps - target);
    }
    EXPECT_TRUE(messageLog.take().empty()) << "no rule runs";

    struct MarkerAnnouncements : LevelObserver
    {
        void markerCreated(int entry) override { ++byEntry[entry]; }
        void markerChanged(int entry) override { ++byEntry[entry]; }
        std::map<int, int> byEntry;
    } announced;
    history.jumpTo(steps); // the empty map after New
    level.addObserver(&announced);
    history.jumpTo(steps - 2); // before the deletion: three markers, one of them dragged
    level.removeObserver(&announced);
    EXPECT_EQ(announced.byEntry, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}))
        << "each marker shown once, as it ends up";
}

TEST_F(LevelHistoryTest, ObserversHearOfEveryChangeToTheCounts)
{
    HistoryRecorder recorder(history);
    using Told = HistoryRecorder::Told;
    const auto last = [&recorder] { return recorder.told.empty() ? Told{} : recorder.told.back(); };

    place(1500, 2000);
    EXPECT_EQ(last(), (Told{1, 0, true}));
    typeKeys(1, Field::Rank, "2");
    EXPECT_EQ(last(), (Told{2, 0, true})) << "the first keystroke of a run";
    backspace(1, Field::Rank);
    EXPECT_EQ(last(), (Told{1, 0, true})) << "the run back where it began";
    history.undo();
    EXPECT_EQ(last(), (Told{0, 1, false}));
    history.redo();
    EXPECT_EQ(last(), (Told{1, 0, true}));
    history.markSaved();
    EXPECT_EQ(last(), (Told{1, 0, false}));

    recorder.told.clear();
    prev(); // nothing to tell: no run open, no step
    history.undo();
    history.redo();
    EXPECT_EQ(recorder.told.size(), 2U);
}

} // namespace
} // namespace grhw::testing
