#pragma once

// The windows are laid out in twips, as the level's map units are: 15 twips to a logical pixel
// (96 dots per inch), so Qt's high-DPI scaling keeps every geometry.

#include <QRect>
#include <QTransform>

namespace grhw {

inline constexpr double kTwipsPerPixel = 15.0;

// A rectangle of whole twips from the layout; every layout value is a multiple of 15.
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    constexpr int perPixel = static_cast<int>(kTwipsPerPixel);
    return {left / perPixel, top / perPixel, width / perPixel, height / perPixel};
}

// The map in map units (twips) shown at `zoom` (1 is 100 %) in logical pixels: the one
// conversion from map units to pixels, the Map window's view and the level's render both use.
inline QTransform mapToPixels(double zoom)
{
    const double pixelsPerTwip = zoom / kTwipsPerPixel;
    return QTransform::fromScale(pixelsPerTwip, pixelsPerTwip);
}

} // namespace grhw
