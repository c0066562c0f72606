/*
 * Simulates mouse clicks on the map and on markers, then checks what the level holds afterwards:
 * markers, field texts, counter captions, shown field groups, the selected option and logged
 * messages. Each test starts from the fixture's level and builds up state click by click, so the
 * order of clicks decides which entry number each placement gets. Entry 1 belongs to the Player,
 * and other types take numbers from 2 upwards.
 */
#include "level_fixture.h"

#include "model/edit_rules.h"
#include "model/navigation.h"
#include "model/placement.h"

namespace grhw::testing {
namespace {

class PlacementTest : public LevelTest
{
protected:
    void leftClick(float x, float y) { mapMouseUp(level, MouseButton::Left, x, y); }
    // The position is fixed because the tests that use this look at the selected option and the
    // entry count, not at a place on the map.
    void rightClick() { mapMouseUp(level, MouseButton::Right, 5000, 5000); }

    // Returns a copy, so later clicks don't alter texts already fetched. The entry must have a
    // field group, as the result is dereferenced directly.
    FieldTexts texts(int entry) const { return level.fieldGroup(entry)->texts; }

    // Compares floats exactly, which works because the tests pass coordinates such as 4500.5 that
    // a float holds without rounding.
    void expectMarker(int entry, ObjectType picture, float left, float top)
    {
        const Marker &m = markerOf(entry);
        EXPECT_EQ(m.picture, picture) << "marker " << entry;
        EXPECT_EQ(m.left, left) << "marker " << entry;
        EXPECT_EQ(m.top, top) << "marker " << entry;
        EXPECT_EQ(m.width, 615.0F);
        EXPECT_EQ(m.height, 645.0F);
        EXPECT_TRUE(m.shown);
        EXPECT_TRUE(m.enabled);
    }
};

TEST_F(PlacementTest, FirstLeftClickPlacesThePlayer)
{
    leftClick(1500, 2000);
    EXPECT_EQ(messageLog.take(), Messages{std::string(messages::kFirstEntryMustBePlayer)});
    expectMarker(1, ObjectType::Player, 1500, 2000);
    // The texts run type, rank, team, X, Z. X is the click's left, while Z is measured from the
    // opposite edge: 10000 - 2000 = 8000.
    EXPECT_EQ(texts(1), (FieldTexts{"1", "1", "1", "1500", "8000"}));
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "1");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");
    EXPECT_EQ(shownGroups(), std::vector<int>{1});
    EXPECT_FALSE(level.isPlayerOptionEnabled());
    // The selection has moved on from Player by itself; later tests rely on this when their second
    // left click places a Gunner without choosing an option.
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
    EXPECT_TRUE(level.hasShownMarker(1));
}

TEST_F(PlacementTest, LaterClicksPlaceTheSelectedTypeAsTheNewCurrentEntry)
{
    leftClick(1500, 2000);
    leftClick(3000, 4500);
    expectMarker(2, ObjectType::Gunner, 3000, 4500);
    EXPECT_EQ(texts(2), (FieldTexts{"2", "1", "2", "3000", "5500"}));
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "2");
    EXPECT_EQ(shownGroups(), std::vector<int>{2});

    level.userSelectsOption(ObjectType::Bunker);
    leftClick(3000, 4500.5F);
    expectMarker(3, ObjectType::Bunker, 3000, 4500.5F);
    // Halves survive into the text: 10000 - 4500.5 = 5499.5.
    EXPECT_EQ(texts(3), (FieldTexts{"3", "1", "2", "3000", "5499.5"}));
    EXPECT_EQ(shownGroups(), std::vector<int>{3});
    EXPECT_EQ(level.selectedOption(), ObjectType::Bunker) << "placing keeps the selection";
    // The log was not emptied after the first click, so this count covers all three placements.
    EXPECT_TRUE(messageLog.take().size() == 1U) << "only the Player's type message";
}

TEST_F(PlacementTest, CornerOfTheMapGivesXZeroAndZTenThousand)
{
    leftClick(0, 0);
    EXPECT_EQ(texts(1)[fieldIndex(Field::XPos)], "0");
    EXPECT_EQ(texts(1)[fieldIndex(Field::ZPos)], "10000");
    expectMarker(1, ObjectType::Player, 0, 0);
}

TEST_F(PlacementTest, EnemiesBeforeThePlayerAndThePlayerAfterThem)
{
    level.userSelectsOption(ObjectType::Gunner);
    leftClick(3000, 4500);
    // The count includes the Player's reserved place, so one Gunner alone already gives 2.
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
    EXPECT_FALSE(level.hasMarker(1));
    // Entry 1 still has its placeholder text, because no Player has filled it in.
    EXPECT_EQ(texts(1)[fieldIndex(Field::Type)], "Text1");
    EXPECT_EQ(texts(2), (FieldTexts{"2", "1", "2", "3000", "5500"}));
    EXPECT_TRUE(messageLog.take().empty());

    level.userSelectsOption(ObjectType::Player);
    leftClick(100, 200);
    expectMarker(1, ObjectType::Player, 100, 200);
    EXPECT_EQ(texts(1), (FieldTexts{"1", "1", "1", "100", "9800"}));
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "2") << "current entry unchanged";
    EXPECT_EQ(shownGroups(), std::vector<int>{2});
}

TEST_F(PlacementTest, PlacementStopsAtNinetyNineEntries)
{
    leftClick(10, 10);
    // One Player plus 97 clicks (2 to 98) gives 98 entries, one short of the limit.
    for (int i = 2; i <= 98; ++i) {
        leftClick(static_cast<float>(i * 20), 500);
    }
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "98");
    leftClick(5000, 5000);
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "99");
    EXPECT_TRUE(level.hasMarker(99));
    leftClick(6000, 6000);
    // Tries the other enemy type as well, so the limit is shown to hold for both.
    level.userSelectsOption(ObjectType::Bunker);
    leftClick(6000, 6000);
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "99");
    EXPECT_FALSE(level.hasMarker(100));
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "99");
}

TEST_F(PlacementTest, RightClickSwitchesGunnerAndBunkerOnceAnEnemyIsPlaced)
{
    leftClick(10, 10);
    rightClick();
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner) << "count caption is 1";
    leftClick(500, 500);
    rightClick();
    EXPECT_EQ(level.selectedOption(), ObjectType::Bunker);
    rightClick();
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
    // From Player or from no selection, a right click goes to Gunner rather than toggling.
    level.selectOption(ObjectType::Player);
    rightClick();
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
    level.selectOption(ObjectType::None);
    rightClick();
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2") << "right clicks place nothing";
}

TEST_F(PlacementTest, MiddleButtonAndNoSelectionPlaceNothing)
{
    // Uses the initial selection, so the button alone is what prevents a placement here; the left
    // click below tests the missing selection.
    mapMouseUp(level, MouseButton::Middle, 100, 100);
    level.selectOption(ObjectType::None);
    leftClick(100, 100);
    EXPECT_FALSE(level.hasMarker(1));
    // The caption reads 1 even with nothing placed, so the missing marker is the real evidence.
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "1");
    EXPECT_TRUE(messageLog.messages.empty());
}

TEST_F(PlacementTest, ClickOnAMarkerMakesItsEntryCurrent)
{
    leftClick(10, 10);
    markerClick(level, 1);
    EXPECT_EQ(shownGroups(), std::vector<int>{1}) << "only entry";
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");

    for (int i = 0; i < 4; ++i) {
        // Lefts of 1000, 1700, 2400 and 3100 keep the 615 wide markers from overlapping and create
        // entries 2 to 5.
        leftClick(static_cast<float>(1000 + i * 700), 3000);
    }
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "5");
    const struct
    {
        int marker;
        // Jumps backwards and forwards, covers the first and last entries, and ends by clicking
        // the marker that is already current.
        const char *current;
    } clicks[] = {{3, "3"}, {1, "1"}, {5, "5"}, {2, "2"}, {2, "2"}};
    for (const auto &c : clicks) {
        markerClick(level, c.marker);
        EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), c.current) << "marker " << c.marker;
        EXPECT_EQ(shownGroups(), std::vector<int>{c.marker}) << "marker " << c.marker;
    }
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "5");
}

} // namespace
} // namespace grhw::testing
