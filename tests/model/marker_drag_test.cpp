/*
 * Tests dropping a dragged marker and moving several markers together. dropMarker() works on the
 * level: it clamps the position to the drawing area, writes it into the marker and the X and Z
 * texts, and makes the entry current. moveTogether() works on a plain vector of markers and cuts
 * the wanted offset so that the group keeps its spacing. The limits for a left and top corner are
 * 9270 and 8955, the area's size less the marker's.
 */
#include "level_fixture.h"

#include "model/edit_rules.h"
#include "model/marker_drag.h"
#include "model/navigation.h"
#include "model/placement.h"

namespace grhw::testing {
namespace {

class MarkerDragTest : public LevelTest
{
protected:
    // Leaves the Player as entry 1 and two enemies as entries 2 and 3, with entry 3 current.
    void SetUp() override
    {
        mapMouseUp(level, MouseButton::Left, 1500, 2000);
        mapMouseUp(level, MouseButton::Left, 3000, 4500);
        mapMouseUp(level, MouseButton::Left, 6000, 7000);
        messageLog.take();
    }
    const std::string &text(int entry, Field field) const { return level.field(entry, field); }
};

TEST_F(MarkerDragTest, DropWritesThePositionAsPlacementDoesAndMakesTheEntryCurrent)
{
    dropMarker(level, 2, 4000.5F, 1234);
    EXPECT_EQ(text(2, Field::XPos), "4000.5");
    // Z is measured from the opposite edge: 10000 - 1234 = 8766.
    EXPECT_EQ(text(2, Field::ZPos), "8766");
    EXPECT_EQ(markerOf(2).left, 4000.5F);
    EXPECT_EQ(markerOf(2).top, 1234.0F);
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "2");
    EXPECT_EQ(shownGroups(), std::vector<int>{2});
    EXPECT_TRUE(messageLog.take().empty());

    dropMarker(level, 1, 0, 0); // the Player: current as a click on it makes it
    EXPECT_EQ(text(1, Field::XPos), "0");
    EXPECT_EQ(text(1, Field::ZPos), "10000");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");
    EXPECT_EQ(shownGroups(), std::vector<int>{1});
}

TEST_F(MarkerDragTest, TheMarkerStaysWithinTheDrawingArea)
{
    // The last two rows lie on either side of the limit: 9270.25 is pulled back to 9270, while
    // 9269.5 is inside and keeps its fraction. A top of 8955 is exactly on the limit and gives
    // 10000 - 8955 = 1045.
    const struct
    {
        float left, top;
        const char *x, *z;
    } cases[] = {
        {-300, -50, "0", "10000"},
        {20000, 20000, "9270", "1045"}, // 9885 - 615 and 10000 - (9600 - 645)
        {9270.25F, 8955, "9270", "1045"},
        {9269.5F, 8954.5F, "9269.5", "1045.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        dropMarker(level, 3, c.left, c.top);
        EXPECT_EQ(text(3, Field::XPos), c.x);
        EXPECT_EQ(text(3, Field::ZPos), c.z);
    }
    EXPECT_EQ(clampedMarkerLeft(100, 9885), 0.0F) << "a marker wider than the area stays at 0";
}

TEST_F(MarkerDragTest, HiddenDisabledOrMissingMarkersCannotBeDropped)
{
    level.setMarkerEnabled(2, false);
    dropMarker(level, 2, 100, 100);
    level.setMarkerShown(3, false);
    dropMarker(level, 3, 100, 100);
    dropMarker(level, 7, 100, 100);
    dropMarker(level, 0, 100, 100);
    EXPECT_EQ(text(2, Field::XPos), "3000");
    EXPECT_EQ(text(3, Field::XPos), "6000");
    // Entry 3 was current after the setup and still is: a refused drop leaves the current entry
    // alone as well as the texts.
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "3");
}

TEST_F(MarkerDragTest, MarkersMovingTogetherKeepTheirDistancesUntilTheFirstMeetsAnEdge)
{
    // Entry 1 starts at 1500, 2000 and entry 3 at 6000, 7000. In the second row the offset is cut
    // to -1500, -2000, all the room entry 1 has. In the third it is cut to 9270 - 6000 = 3270 and
    // 8955 - 7000 = 1955, which puts entry 1 at 4770, 3955.
    const struct
    {
        MapOffset wanted;
        float left1, top1, left3, top3;
    } cases[] = {
        {{100, -200}, 1600, 1800, 6100, 6800},
        // Entry 1 meets the left and the top edge first: the others stop with it.
        {{-5000, -9000}, 0, 0, 4500, 5000},
        // Entry 3 meets the right and the bottom edge first (9270 and 8955 for its size).
        {{5000, 5000}, 4770, 3955, 9270, 8955},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted.dx) + ", " + std::to_string(c.wanted.dy));
        // These are copies, so the level stays as it was and each case starts from the same
        // positions.
        std::vector<Marker> markers = {markerOf(1), markerOf(3)};
        moveTogether(markers, c.wanted);
        EXPECT_EQ(markers[0].left, c.left1);
        EXPECT_EQ(markers[0].top, c.top1);
        EXPECT_EQ(markers[1].left, c.left3);
        EXPECT_EQ(markers[1].top, c.top3);
    }
    // A marker already beyond the edge is brought inside on its own; the group's offset is the
    // one the others allow.
    std::vector<Marker> markers = {markerOf(2), markerOf(3)};
    markers[1].left = 12000;
    moveTogether(markers, {100, 0});
    EXPECT_EQ(markers[1].left, 9270.0F);
    // The marker at 12000 has to come back 2730 to reach 9270, and entry 2 shifts by the same
    // amount, from 3000 to 270.
    EXPECT_EQ(markers[0].left, 3000.0F - (12000 - 9270));
}

} // namespace
} // namespace grhw::testing
