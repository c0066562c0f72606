#pragma once

// The windows are laid out in twips, as the level's map units are: 15 twips to a logical pixel
// (96 dots per inch), so Qt's high-DPI scaling keeps every geometry.

#include "model/entry.h"

#include <QPointF>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace grhw {

inline constexpr double kTwipsPerPixel = 15.0;

// A rectangle of whole twips from the layout; every layout value is a multiple of 15.
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    constexpr int perPixel = static_cast<int>(kTwipsPerPixel);
    return {left / perPixel, top / perPixel, width / perPixel, height / perPixel};
}

// A position in twips, held as the model holds it, rounded to the nearest pixel for a widget.
// Far-off values (a typed coordinate may read anything) are clamped so the widget stays valid.
inline int twipsToPixels(double twips)
{
    constexpr double limit = 1.0e6;
    return static_cast<int>(std::lround(std::clamp(twips / kTwipsPerPixel, -limit, limit)));
}

// Where a marker's widget stands on the map, in pixels.
inline QRect markerPixels(const Marker &marker)
{
    return {twipsToPixels(marker.left), twipsToPixels(marker.top), twipsToPixels(marker.width),
            twipsToPixels(marker.height)};
}

inline QPointF pixelsToTwips(const QPointF &pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace grhw
