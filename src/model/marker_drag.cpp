#include "marker_drag.h"

#include "level.h"
#include "placement.h"

#include <algorithm>

namespace grhw {
namespace {

float clamped(float value, float extent, float size)
{
    return std::clamp(value, 0.0F, std::max(0.0F, extent - size));
}

} // namespace

float clampedMarkerLeft(float left, float width)
{
    return clamped(left, kMapAreaWidth, width);
}

float clampedMarkerTop(float top, float height)
{
    return clamped(top, kMapAreaHeight, height);
}

void dropMarker(Level &level, int entry, float left, float top)
{
    const Marker *marker = level.marker(entry);
    if (entry < 1 || marker == nullptr || !marker->shown || !marker->enabled) {
        return;
    }
    const float x = clampedMarkerLeft(left, marker->width);
    const float y = clampedMarkerTop(top, marker->height);
    markerClick(level, entry);
    level.setMarkerTop(entry, y);
    level.setMarkerLeft(entry, x);
    setPositionFields(level, entry, x, y);
}

} // namespace grhw
