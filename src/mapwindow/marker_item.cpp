#include "marker_item.h"

#include "ui/look.h"
#include "ui/marker_drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace grhw {
namespace {

// The frame's width in logical pixels, and the room the item keeps around the marker for it in
// map units: three logical pixels at the smallest zoom, 25 % (60 map units to a pixel).
constexpr int kFrameWidth = 2;
constexpr double kFrameRoom = 3 * 60.0;

const QColor kFrameColour(0x30, 0x8C, 0xE8);

} // namespace

MarkerItem::MarkerItem(int entry, const PalettePictures &pictures)
    : entry_(entry), pictures_(pictures)
{
    // A later entry's marker lies over an earlier one's.
    setZValue(entry);
    setAcceptedMouseButtons(Qt::NoButton);
}

void MarkerItem::showMarker(const Marker &marker)
{
    if (marker.width != marker_.width || marker.height != marker_.height) {
        prepareGeometryChange();
    }
    const bool repaint = marker.picture != marker_.picture;
    marker_ = marker;
    setPos(marker.left, marker.top);
    setVisible(marker.shown);
    setEnabled(marker.enabled);
    if (repaint) {
        update();
    }
}

void MarkerItem::setHighlighted(bool highlighted)
{
    if (highlighted != highlighted_) {
        highlighted_ = highlighted;
        update();
    }
}

QRectF MarkerItem::boundingRect() const
{
    return markerRect().adjusted(-kFrameRoom, -kFrameRoom, kFrameRoom, kFrameRoom);
}

QPainterPath MarkerItem::shape() const
{
    QPainterPath path;
    path.addRect(markerRect());
    return path;
}

void MarkerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem * /*option*/,
                       QWidget * /*widget*/)
{
    drawMarker(*painter, markerRect(), pictures_.picture(marker_.picture));
    if (!highlighted_) {
        return;
    }
    // Just outside the picture, in whole device pixels as the picture is.
    const QTransform toDevice = paintDeviceTransform(*painter);
    const double ratio = (painter->worldTransform().inverted() * toDevice).m11();
    const int width = std::max(1, static_cast<int>(std::lround(kFrameWidth * ratio)));
    const QRect picture = markerDevicePixels(toDevice, markerRect());
    painter->save();
    paintInDevicePixels(*painter);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kFrameColour);
    const QRect outer = picture.adjusted(-width, -width, width, width);
    painter->drawRect(QRect(outer.left(), outer.top(), outer.width(), width));
    painter->drawRect(QRect(outer.left(), picture.bottom() + 1, outer.width(), width));
    painter->drawRect(QRect(outer.left(), picture.top(), width, picture.height()));
    painter->drawRect(QRect(picture.right() + 1, picture.top(), width, picture.height()));
    painter->restore();
}

} // namespace grhw
