#pragma once

// The grid that markers can be placed and dropped by: its points are the multiples of its size
// counted from the drawing area's top-left corner, in map units. Placing and dropping snap to it
// when the designer asks for it; nudging with the arrow keys and Paste's offset never do.

#include <array>

namespace grhw {

inline constexpr std::array<int, 4> kGridSizes = {150, 300, 600, 1500};
inline constexpr int kDefaultGridSize = 600;

// What View > Show Grid, Snap to Grid and Grid Size say.
struct GridOptions
{
    bool shown = false;
    bool snap = false;
    int size = kDefaultGridSize;

    bool operator==(const GridOptions &) const = default;
};

bool isGridSize(int size);

struct MapPoint
{
    float x = 0.0F;
    float y = 0.0F;

    bool operator==(const MapPoint &) const = default;
};

// The grid point nearest `value` on one axis (a half goes up) among those from 0 to `limit`.
float nearestGridPoint(float value, int size, float limit);

// Where a placement at `at` puts the marker's top-left corner: the nearest grid point within the
// drawing area (0 to 9885 by 0 to 9600).
MapPoint snappedPlacement(MapPoint at, int size);

// Where a marker of width x height dropped with its top-left corner at `corner` goes: the
// nearest grid point at which the whole marker stays inside the drawing area.
MapPoint snappedDrop(MapPoint corner, float width, float height, int size);

enum class GridDirection
{
    Left,
    Right,
    Up,
    Down
};

// A point on the map (the keyboard cursor) moved `steps` grid points towards `direction`, each
// step to the next grid point that way within the drawing area (0 to 9885 by 0 to 9600); it stops
// at the last one, and stays where it is when there is none further that way.
MapPoint nextGridPoint(MapPoint from, GridDirection direction, int steps, int size);

} // namespace grhw
