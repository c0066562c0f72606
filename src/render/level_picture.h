#pragma once

// A level's picture: the Map window's drawing area with each shown marker's picture at its
// place, drawn alike for grhw-level render and the Levels panel's pictures at any scale.

#include "render/palette_pictures.h"

#include <QImage>

namespace grhw {

class Level;

// The drawing area (659 x 640 pixels at scale 1) in the map's colour, each shown marker's
// picture at its place, later entries on top, all drawn `scale` times larger (a scale above 0).
// May be drawn outside the program's main thread.
QImage levelPicture(const Level &level, const PaletteImages &pictures, double scale);

} // namespace grhw
