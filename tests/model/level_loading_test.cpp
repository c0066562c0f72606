/*
 * Loads levels from plain lists of item texts and checks the entries, markers, counters and
 * messages that result. Items come in groups of five texts with a separator between groups, and
 * each text passes through the same rules as an edit, so a bad value is reported and may be
 * corrected.
 */
#include "level_fixture.h"

#include "model/edit_rules.h"
#include "model/level_loading.h"
#include "model/numbers.h"

namespace grhw::testing {
namespace {

class LevelLoadingTest : public LevelTest
{
protected:
    void expectPlacedAt(int entry, ObjectType picture, float left, float top)
    {
        const Marker &m = markerOf(entry);
        EXPECT_EQ(m.picture, picture) << "marker " << entry;
        EXPECT_EQ(m.left, left) << "marker " << entry;
        EXPECT_EQ(m.top, top) << "marker " << entry;
        EXPECT_EQ(m.width, kMarkerWidth);
        EXPECT_EQ(m.height, kMarkerHeight);
        EXPECT_TRUE(m.shown && m.enabled) << "marker " << entry;
    }
};

// Without a file or a window: what undoing and a check from the command line rely on.
TEST_F(LevelLoadingTest, BuildsEachEntryThroughTheEditRulesAndSkipsTheSeparators)
{
    // Entry 2 starts at the seventh item, after five texts and the separator. Its X of 20000 is
    // out of range and becomes 10, while its rank of 0 is reported but kept.
    loadLevel(level, {"1", "1", "1", "1500", "8000", "separator, not read", //
                      "3", "0", "2", "20000", "2500"});

    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");
    EXPECT_EQ(level.fieldGroup(2)->texts, (FieldTexts{"3", "0", "2", "10", "2500"}));
    expectPlacedAt(1, ObjectType::Player, 1500, 2000);
    // The marker's top is 10000 - 2500 = 7500.
    expectPlacedAt(2, ObjectType::Bunker, 10, 7500); // the corrected X
    EXPECT_EQ(messageLog.take(), (Messages{std::string(messages::kFirstEntryMustBePlayer),
                                           std::string(messages::kRankZero),
                                           std::string(messages::kCoordinateRange)}));
    EXPECT_FALSE(level.isPlayerOptionEnabled());
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
}

TEST_F(LevelLoadingTest, ItemsMissingAtTheEndReadAsEmptyTexts)
{
    loadLevel(level, {"1", "1", "1", "1500"});

    EXPECT_EQ(level.fieldGroup(1)->texts, (FieldTexts{"1", "1", "1", "1500", ""}));
    // The empty Y text places the marker as 0 would: 10000 - 0 = 10000.
    expectPlacedAt(1, ObjectType::Player, 1500, 10000);
}

} // namespace
} // namespace grhw::testing
