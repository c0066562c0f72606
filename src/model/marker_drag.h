#pragma once

// The end of dragging a marker across the map, alone or with the other selected ones, and moving
// the selected markers from the keyboard.

#include "model/entry.h"

#include <vector>

namespace grhw {

class Level;

// The marker's top-left corner kept inside the drawing area.
float clampedMarkerLeft(float left, float width);
float clampedMarkerTop(float top, float height);

// Marker `entry` dropped with its top-left corner at left, top (map units, clamped here): its
// entry becomes the current one, as a click on it makes it, and X Pos and Z Pos are set to the
// new left and 10000 - top as placement writes them, through their edit rules. A marker that
// does not exist or is hidden or disabled cannot be dragged: nothing changes.
void dropMarker(Level &level, int entry, float left, float top);

struct MapOffset
{
    float dx = 0.0F;
    float dy = 0.0F;
};

// The offset by which `markers` can all move together and each stay inside the drawing area:
// `wanted`, cut short where the first marker would leave it.
MapOffset clampedGroupOffset(const std::vector<Marker> &markers, MapOffset wanted);
// The same for the markers of `entries` that can move (shown and enabled ones).
MapOffset clampedGroupOffset(const Level &level, const std::vector<int> &entries, MapOffset wanted);

// Moves `markers` together by `wanted`, clamped as a group, each then kept inside the drawing
// area on its own: where a group drag or a nudge puts each one.
void moveTogether(std::vector<Marker> &markers, MapOffset wanted);

// Moves the markers of `entries` (shown and enabled ones; the others stay) by `offset`, clamped as
// a group, each then kept inside the drawing area, and sets their X Pos and Z Pos as a drop does,
// in entry order. `dragged`, when not 0, becomes the current entry first, as a drop makes it.
void moveMarkers(Level &level, const std::vector<int> &entries, MapOffset offset, int dragged);

} // namespace grhw
