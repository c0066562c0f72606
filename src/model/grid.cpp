#include "model/grid.h"

#include "model/entry.h"

#include <algorithm>
#include <cmath>

namespace grhw {
namespace {

// The farthest grid point from 0 that is at most `limit`.
double lastGridPoint(int size, double limit)
{
    return std::max(0.0, std::floor(limit / size) * size);
}

// The next grid point after `value` towards `sign` (+1 or -1), within 0 to `limit`; `value`
// itself when there is none.
float stepToGridPoint(float value, int sign, int size, float limit)
{
    const double units = static_cast<double>(value) / size;
    const double next = (sign > 0 ? std::floor(units) + 1.0 : std::ceil(units) - 1.0) * size;
    if (next < 0.0 || next > lastGridPoint(size, limit)) {
        return value;
    }
    return static_cast<float>(next);
}

} // namespace

bool isGridSize(int size)
{
    return std::find(kGridSizes.begin(), kGridSizes.end(), size) != kGridSizes.end();
}

float nearestGridPoint(float value, int size, float limit)
{
    // In double: a float's division could land a hair below a half.
    const double nearest = std::floor(static_cast<double>(value) / size + 0.5) * size;
    return static_cast<float>(std::clamp(nearest, 0.0, lastGridPoint(size, limit)));
}

MapPoint snappedPlacement(MapPoint at, int size)
{
    return {nearestGridPoint(at.x, size, kMapAreaWidth),
            nearestGridPoint(at.y, size, kMapAreaHeight)};
}

MapPoint snappedDrop(MapPoint corner, float width, float height, int size)
{
    return {nearestGridPoint(corner.x, size, kMapAreaWidth - width),
            nearestGridPoint(corner.y, size, kMapAreaHeight - height)};
}

MapPoint nextGridPoint(MapPoint from, GridDirection direction, int steps, int size)
{
    const bool across = direction == GridDirection::Left || direction == GridDirection::Right;
    const int sign = direction == GridDirection::Right || direction == GridDirection::Down ? 1 : -1;
    MapPoint at = from;
    float &value = across ? at.x : at.y;
    const float limit = across ? kMapAreaWidth : kMapAreaHeight;
    for (int step = 0; step < steps; ++step) {
        value = stepToGridPoint(value, sign, size, limit);
    }
    return at;
}

} // namespace grhw
