#pragma once

// What the mouse does on the map: a left release places the selected type, a right release
// switches the palette between Gunner and Bunker, a click on a marker makes its entry current.
// The map window only hands its mouse events to these functions.

#include "model/entry.h"

namespace grhw {

class Level;

enum class MouseButton
{
    Left = 1,
    Right = 2,
    Middle = 4
};

// A button released over the map (not over a marker) at x, y map units from the map's
// top-left corner.
void mapMouseUp(Level &level, MouseButton button, float x, float y);

// A left click on marker `entry`.
void markerClick(Level &level, int entry);

// Shows marker `entry` with `picture`, enabled, its top-left corner at left, top (map units),
// its size that of the Player's picture whatever the type. Placing on the map and loading a
// level both put a marker down this way.
void placeMarker(Level &level, int entry, ObjectType picture, float left, float top);

// X Pos and Z Pos of `entry` for a marker whose top-left corner is at x, y, written as placement
// writes them (single-precision number texts, Z = 10000 - y), each through its edit rule.
void setPositionFields(Level &level, int entry, float x, float y);

} // namespace grhw
