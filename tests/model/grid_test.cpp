/*
 * Checks the grid arithmetic in tables of input and expected points: snapping a click, snapping a
 * dropped marker, stepping from point to point, and accepting a grid size. The three point
 * functions share one limit, the last grid point inside the drawing area, but a drop also leaves
 * room for the marker's own size.
 */
#include "model/entry.h"
#include "model/grid.h"

#include <gtest/gtest.h>

#include <string>

namespace grhw::testing {
namespace {

// Turns a point into text, used both to compare points and to label a failing case. Coordinates
// are therefore compared to the six decimals that std::to_string writes.
std::string shown(MapPoint point)
{
    return std::to_string(point.x) + ", " + std::to_string(point.y);
}

// Each axis is rounded on its own: at size 600, 4321.5 / 600 is about 7.2 and gives 4200. If the
// nearest point lies outside, the last one inside is taken: at 1500, 9885 is nearest to 10500 and
// gives 9000.
TEST(Grid, APlacementGoesToTheNearestGridPointInsideTheDrawingAreaAHalfGoingUp)
{
    const struct
    {
        int size;
        MapPoint at;
        MapPoint snapped;
    } cases[] = {
        {600, {0, 0}, {0, 0}},
        {600, {299.9F, 299.9F}, {0, 0}},
        {600, {300, 900}, {600, 1200}}, // halves go up
        {600, {4321.5F, 5099}, {4200, 4800}},
        {600, {9885, 9600}, {9600, 9600}},
        {150, {9885, 9600}, {9750, 9600}}, // 9900 lies beyond the right edge
        {300, {9885, 9599}, {9600, 9600}},
        {1500, {9885, 9600}, {9000, 9000}},
        {1500, {750, 8249}, {1500, 7500}},
        {1500, {-20, -1}, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " at " + shown(c.at));
        EXPECT_EQ(shown(snappedPlacement(c.at, c.size)), shown(c.snapped));
    }
}

// The corner can go no further than 9885 - 615 = 9270 and 9600 - 645 = 8955. At size 600, 8955 is
// nearest to 9000, which is too far down, so the drop goes to 8400.
TEST(Grid, ADropGoesToTheNearestGridPointWhereTheWholeMarkerStaysInside)
{
    const struct
    {
        int size;
        MapPoint corner;
        MapPoint snapped;
    } cases[] = {
        {600, {9270, 8955}, {9000, 8400}}, // the farthest a marker can go
        {600, {8700, 8100}, {9000, 8400}}, {600, {8699, 8099}, {8400, 7800}},
        {600, {1, 301}, {0, 600}},         {150, {9270, 8955}, {9150, 8850}},
        {300, {9270, 8955}, {9000, 8700}}, {1500, {9270, 8955}, {9000, 7500}},
        {1500, {6750, 0}, {7500, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " at " + shown(c.corner));
        EXPECT_EQ(shown(snappedDrop(c.corner, kMarkerWidth, kMarkerHeight, c.size)),
                  shown(c.snapped));
    }
}

// Only the axis of the direction changes; the other keeps its value even off the grid. Five steps
// up of 150 from 1200 give 1200 - 750 = 450. A point past the last grid point, such as 9800 at
// size 600, stays put when sent right instead of being pulled back to 9600.
TEST(Grid, TheNextGridPointIsTheFirstOneFurtherThatWayAndTheLastOneInsideStopsIt)
{
    const struct
    {
        MapPoint from;
        GridDirection direction;
        int steps;
        int size;
        MapPoint to;
    } cases[] = {
        {{0, 0}, GridDirection::Right, 1, 600, {600, 0}},
        {{0, 0}, GridDirection::Down, 1, 600, {0, 600}},
        {{1000, 1000}, GridDirection::Right, 1, 600, {1200, 1000}}, // off the grid
        {{1000, 1000}, GridDirection::Left, 1, 600, {600, 1000}},
        {{1000, 1000}, GridDirection::Up, 1, 600, {1000, 600}},
        {{1000, 1000}, GridDirection::Down, 1, 600, {1000, 1200}},
        {{1200, 1200}, GridDirection::Left, 1, 600, {600, 1200}}, // on the grid
        {{1200, 1200}, GridDirection::Up, 5, 150, {1200, 450}},
        {{1200, 1200}, GridDirection::Right, 5, 600, {4200, 1200}},
        {{0, 0}, GridDirection::Left, 1, 600, {0, 0}},
        {{0, 0}, GridDirection::Up, 5, 600, {0, 0}},
        {{9000, 9000}, GridDirection::Right, 5, 600, {9600, 9000}},
        {{9000, 9000}, GridDirection::Down, 5, 1500, {9000, 9000}}, // 10500 lies outside
        {{9800, 9500}, GridDirection::Right, 1, 600, {9800, 9500}},
        {{9800, 9500}, GridDirection::Left, 1, 600, {9600, 9500}},
        {{9885, 9600}, GridDirection::Right, 1, 150, {9885, 9600}},
        {{9885, 9600}, GridDirection::Left, 1, 150, {9750, 9600}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.from) + " by " + std::to_string(c.steps) + " of " +
                     std::to_string(c.size) + " towards " +
                     std::to_string(static_cast<int>(c.direction)));
        EXPECT_EQ(shown(nextGridPoint(c.from, c.direction, c.steps, c.size)), shown(c.to));
    }
}

TEST(Grid, OnlyTheFourSizesOfTheMenuAreGridSizes)
{
    for (const int size : {150, 300, 600, 1500}) {
        EXPECT_TRUE(isGridSize(size)) << size;
    }
    // 1200 and 3000 are multiples of accepted sizes and are still refused.
    for (const int size : {0, -600, 1, 599, 1200, 3000}) {
        EXPECT_FALSE(isGridSize(size)) << size;
    }
}

} // namespace
} // namespace grhw::testing
