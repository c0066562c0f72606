/*
 * Tests the Next and Prev buttons, which read the two counters, move the current entry by one
 * within 1 to the entry count, hide the old field group and show the new one. makeEntries() sets
 * up the counters and shown flags directly, without placing anything, so a test can start from any
 * current entry. Results are read as a counter line such as "2 of 3" and as the list of shown
 * groups.
 */
#include "level_fixture.h"

#include "model/navigation.h"

namespace grhw::testing {
namespace {

class NavigationTest : public LevelTest
{
protected:
    // Entries 1..count with field groups, entry `current` current and shown.
    void makeEntries(int count, int current)
    {
        // Starts at 2 because field group 1 exists from the start.
        for (int entry = 2; entry <= count; ++entry) {
            level.createEntry(entry);
        }
        level.setCounter(Counter::EntryCount, count);
        level.setCounter(Counter::CurrentEntry, current);
        for (int entry = 1; entry <= count; ++entry) {
            // Sets every group's flag, not just the current one's, because the table test calls
            // this again on the same level and the previous case left another group shown.
            level.setFieldGroupShown(entry, entry == current);
        }
    }

    std::string counterLine() const
    {
        return level.counterCaption(Counter::CurrentEntry) + " of " +
               level.counterCaption(Counter::EntryCount);
    }
};

TEST_F(NavigationTest, AtStartBothButtonsChangeNothing)
{
    nextClick(level);
    prevClick(level);
    EXPECT_EQ(counterLine(), "1 of 1");
    EXPECT_EQ(shownGroups(), std::vector<int>{1});
}

TEST_F(NavigationTest, StepsStopAtEitherEndWithoutWrapping)
{
    const struct
    {
        int current;
        bool forward;
        const char *line;
        std::vector<int> shown;
    } cases[] = {
        {3, true, "3 of 3", {3}}, {3, false, "2 of 3", {2}}, {1, false, "1 of 3", {1}},
        {1, true, "2 of 3", {2}}, {2, true, "3 of 3", {3}},  {2, false, "1 of 3", {1}},
    };
    for (const auto &c : cases) {
        makeEntries(3, c.current);
        c.forward ? nextClick(level) : prevClick(level);
        EXPECT_EQ(counterLine(), c.line) << c.current << (c.forward ? " next" : " prev");
        EXPECT_EQ(shownGroups(), c.shown) << c.current << (c.forward ? " next" : " prev");
    }
}

TEST_F(NavigationTest, CallerMaySetTheCurrentEntryFirst)
{
    makeEntries(5, 5);
    level.setFieldGroupShown(2, true); // shown or not, it is hidden by the step
    // Changes the counter without touching the groups, so 2 and 5 are both shown at this point.
    // The step hides only the group it leaves, 2, and shows 3, so 5 stays visible.
    level.setCounter(Counter::CurrentEntry, 2);
    nextClick(level);
    EXPECT_EQ(counterLine(), "3 of 5");
    EXPECT_EQ(shownGroups(), (std::vector<int>{3, 5})) << "group 5 was never hidden by anyone";
}

TEST_F(NavigationTest, SteppingRunsNoRuleAndTouchesNoMarkerOrPalette)
{
    makeEntries(3, 1);
    placeBareMarker(2, ObjectType::Gunner);
    level.setField(2, Field::Rank, "0");
    // Drops any message from the setup, so that the check below hears only the steps.
    messageLog.take();
    const Marker before = markerOf(2);
    nextClick(level);
    nextClick(level);
    prevClick(level);
    EXPECT_TRUE(messageLog.messages.empty());
    EXPECT_EQ(markerOf(2).left, before.left);
    // Entry 2 holds a Gunner, but stepping onto it does not move the palette's selection.
    EXPECT_EQ(level.selectedOption(), ObjectType::Player);
    EXPECT_EQ(level.field(2, Field::Rank), "0");
}

} // namespace
} // namespace grhw::testing
