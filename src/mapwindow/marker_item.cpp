#include "mapwindow/marker_item.h"

#include "render/marker_drawing.h"
#include "render/palette_pictures.h"
#include "render/twips.h"
#include "ui/widget_contract.h"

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
constexpr int kSelectionOutlineWidth = 1;

} // namespace

MarkerItem::MarkerItem(int entry, const PalettePictures &pictures)
    : entry_(entry), pictures_(pictures)
{
    // A later entry's marker lies over an earlier one's.
    setZValue(entry);
    setAcceptedMouseButtons(Qt::NoButton);
    setData(kMarkerEntryDataKey, entry);
    setData(kMarkerInSelectionDataKey, false);
}

void MarkerItem::showMarker(const Marker &marker)
{
    if (marker.width != marker_.width || marker.height != marker_.height) {
        prepareGeometryChange();
    }
    const bool repaint = marker.picture != marker_.picture;
    marker_ = marker;
    setData(kMarkerPictureDataKey, static_cast<int>(marker.picture));
    setData(kMarkerPlaceDataKey, QRectF(marker.left, marker.top, marker.width, marker.height));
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

void MarkerItem::setInSelection(bool inSelection)
{
    if (inSelection != inSelection_) {
        inSelection_ = inSelection;
        setData(kMarkerInSelectionDataKey, inSelection);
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
    if (!highlighted_ && !inSelection_) {
        drawMarker(*painter, markerRect(), pictures_.picture(marker_.picture));
        return;
    }
    // In whole device pixels, as the picture is: the selection's outline on it, the frame just
    // outside.
    const QTransform toDevice = paintDeviceTransform(*painter);
    const double ratio = (painter->worldTransform().inverted() * toDevice).m11();
    const auto devicePixels = [ratio](int logical) {
        return std::max(1, static_cast<int>(std::lround(logical * ratio)));
    };
    const QRect picture = markerDevicePixels(toDevice, markerRect());
    const QPixmap *shown = &pictures_.picture(marker_.picture);
    bool outlineToDraw = false;
    if (inSelection_) {
        // Drawn one picture pixel to a device pixel (100 % on a screen of scale factor 1), the
        // outline is one pixel of the picture: one picture, as an unselected marker is.
        const QPixmap &outlined = pictures_.outlinedSelectedPicture(marker_.picture);
        if (toDevice.m11() * kTwipsPerPixel == 1.0 && devicePixels(kSelectionOutlineWidth) == 1 &&
            picture.size() == outlined.size()) {
            shown = &outlined;
        } else {
            shown = &pictures_.selectedPicture(marker_.picture);
            outlineToDraw = true;
        }
    }
    drawMarker(*painter, markerRect(), *shown);
    if (!outlineToDraw && !highlighted_) {
        return;
    }
    painter->save();
    paintInDevicePixels(*painter);
    if (outlineToDraw) {
        fillBand(*painter, picture, devicePixels(kSelectionOutlineWidth), kSelectionOutline);
    }
    if (highlighted_) {
        const int width = devicePixels(kFrameWidth);
        fillBand(*painter, picture.adjusted(-width, -width, width, width), width, kFrameColour);
    }
    painter->restore();
}

} // namespace grhw
