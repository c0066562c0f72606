#include "model/marker_drag.h"

#include "model/level.h"
#include "model/placement.h"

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

MapOffset clampedGroupOffset(const std::vector<Marker> &markers, MapOffset wanted)
{
    if (markers.empty()) {
        return {};
    }
    float lowestX = -kMapAreaWidth;
    float highestX = kMapAreaWidth;
    float lowestY = -kMapAreaHeight;
    float highestY = kMapAreaHeight;
    for (const Marker &marker : markers) {
        lowestX = std::max(lowestX, -marker.left);
        highestX = std::min(highestX, std::max(0.0F, kMapAreaWidth - marker.width) - marker.left);
        lowestY = std::max(lowestY, -marker.top);
        highestY = std::min(highestY, std::max(0.0F, kMapAreaHeight - marker.height) - marker.top);
    }
    return {clampedShift(wanted.dx, lowestX, highestX), clampedShift(wanted.dy, lowestY, highestY)};
}

namespace {

std::vector<Marker> markersOf(const Level &level, const std::vector<int> &entries)
{
    std::vector<Marker> markers;
    markers.reserve(entries.size());
    for (const int entry : entries) {
        markers.push_back(*level.marker(entry));
    }
    return markers;
}

} // namespace

MapOffset clampedGroupOffset(const Level &level, const std::vector<int> &entries, MapOffset wanted)
{
    return clampedGroupOffset(markersOf(level, movableEntries(level, entries)), wanted);
}

void moveTogether(std::vector<Marker> &markers, MapOffset wanted)
{
    const MapOffset shift = clampedGroupOffset(markers, wanted);
    for (Marker &marker : markers) {
        marker.left = clampedMarkerLeft(marker.left + shift.dx, marker.width);
        marker.top = clampedMarkerTop(marker.top + shift.dy, marker.height);
    }
}

void moveMarkers(Level &level, const std::vector<int> &entries, MapOffset offset, int dragged)
{
    const std::vector<int> movable = movableEntries(level, entries);
    // Where each marker goes is worked out before any rule runs: a rule may move a marker.
    std::vector<Marker> targets = markersOf(level, movable);
    moveTogether(targets, offset);
    if (dragged != 0) {
        markerClick(level, dragged);
    }
    // Each marker is set three times or more (its place, then each coordinate's rule): the map
    // need only show where it ends up.
    const Level::ChangeBatch batch(level);
    for (std::size_t i = 0; i < movable.size(); ++i) {
        const Marker &target = targets[i];
        level.setMarkerTop(movable[i], target.top);
        level.setMarkerLeft(movable[i], target.left);
        setPositionFields(level, movable[i], target.left, target.top);
    }
}

} // namespace grhw
