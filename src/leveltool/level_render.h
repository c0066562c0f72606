#pragma once

// grhw-level render: the map as the Map window shows it once File > Open has loaded a level.

#include "files/level_file_reader.h"

#include <QImage>

#include <optional>
#include <string>

namespace grhw {

inline constexpr double kMinRenderScale = 0.25;
inline constexpr double kMaxRenderScale = 8.0;

struct RenderedLevel
{
    QImage image;
    std::optional<std::string> error; // Open's message when it refuses the file
};

// The drawing area (659 x 640 pixels at scale 1) with each shown marker's picture at its place,
// later entries on top, all drawn `scale` times larger (kMinRenderScale to kMaxRenderScale):
// render/level_picture.h's picture, with the palette pictures read afresh.
RenderedLevel renderLevel(const std::string &path, double scale);
// The same of a level already read, `name` in Open's message (a level from standard input).
RenderedLevel renderLevel(const std::string &name, LevelFileItems read, double scale);

// The image as PNG bytes, or nothing when it cannot be encoded (a null image, no memory left).
std::optional<std::string> pngBytes(const QImage &image);

} // namespace grhw
