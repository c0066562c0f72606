#include "marker_drag.h"

#include "level.h"
#include "placement.h"

#include <algorithm>
#include <utility>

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

namespace {

std::vector<int> movableEntries(const Level &level, const std::vector<int> &entries)
{
    std::vector<int> movable;
    for (const int entry : entries) {
        const Marker *marker = entry >= 1 ? level.marker(entry) : nullptr;
        if (marker != nullptr && marker->shown && marker->enabled) {
            movable.push_back(entry);
        }
    }
    return movable;
}

// `wanted` within the range every marker allows; where the markers cannot all fit (one already
// lies beyond an edge), the far edge wins and each marker is kept inside on its own afterwards.
float clampedShift(float wanted, float lowest, float highest)
{
    return std::min(std::max(wanted, lowest), highest);
}

} // namespace

MapOffset clampedGroupOffset(const Level &level, const std::vector<int> &entries, MapOffset wanted)
{
    const std::vector<int> movable = movableEntries(level, entries);
    if (movable.empty()) {
        return {};
    }
    float lowestX = -kMapAreaWidth;
    float highestX = kMapAreaWidth;
    float lowestY = -kMapAreaHeight;
    float highestY = kMapAreaHeight;
    for (const int entry : movable) {
        const Marker &marker = *level.marker(entry);
        lowestX = std::max(lowestX, -marker.left);
        highestX = std::min(highestX, std::max(0.0F, kMapAreaWidth - marker.width) - marker.left);
        lowestY = std::max(lowestY, -marker.top);
        highestY = std::min(highestY, std::max(0.0F, kMapAreaHeight - marker.height) - marker.top);
    }
    return {clampedShift(wanted.dx, lowestX, highestX), clampedShift(wanted.dy, lowestY, highestY)};
}

void moveMarkers(Level &level, const std::vector<int> &entries, MapOffset offset, int dragged)
{
    const std::vector<int> movable = movableEntries(level, entries);
    const MapOffset shift = clampedGroupOffset(level, movable, offset);
    // Where each marker goes is worked out before any rule runs: a rule may move a marker.
    std::vector<std::pair<float, float>> targets;
    for (const int entry : movable) {
        const Marker &marker = *level.marker(entry);
        targets.emplace_back(clampedMarkerLeft(marker.left + shift.dx, marker.width),
                             clampedMarkerTop(marker.top + shift.dy, marker.height));
    }
    if (dragged != 0) {
        markerClick(level, dragged);
    }
    for (std::size_t i = 0; i < movable.size(); ++i) {
        const auto [x, y] = targets[i];
        level.setMarkerTop(movable[i], y);
        level.setMarkerLeft(movable[i], x);
        setPositionFields(level, movable[i], x, y);
    }
}

} // namespace grhw
