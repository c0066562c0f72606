#pragma once

// The end of dragging a marker across the map.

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

} // namespace grhw
