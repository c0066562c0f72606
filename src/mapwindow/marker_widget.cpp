#include "marker_widget.h"

#include "model/marker_drag.h"
#include "ui/look.h"
#include "ui/twips.h"
#include "ui/widget_contract.h"

#include <QApplication>
#include <QMouseEvent>

namespace grhw {

MarkerWidget::MarkerWidget(int entry, const PalettePictures &pictures, QWidget *parent)
    : QLabel(parent), entry_(entry), pictures_(pictures)
{
    setObjectName(markerName(entry));
    // A picture element shows its bitmap at its natural size from the top-left corner.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString MarkerWidget::pictureName() const
{
    return QString::fromLatin1(typeName(shown_.picture));
}

void MarkerWidget::showMarker(const Marker &marker)
{
    const bool first = !shownOnce_;
    const Marker before = shown_;
    shown_ = marker;
    shownOnce_ = true;

    // A new marker has no picture yet, so one without a picture needs none cleared.
    if (marker.picture != before.picture) {
        const QPixmap &picture = pictures_.picture(marker.picture);
        if (picture.isNull()) {
            clear();
        } else {
            setPixmap(picture);
        }
    }
    // Against the widget's own place, which a drag moves without the model.
    const QRect place = markerPixels(marker);
    if (first || geometry() != place) {
        setGeometry(place);
    }
    if (first || marker.enabled != before.enabled) {
        setEnabled(marker.enabled);
    }
    if (first || marker.shown != before.shown) {
        setVisible(marker.shown);
    }
}

// Only a shown, enabled marker gets here (Qt passes a disabled one's input on to the map). It
// takes every button, so the map never sees a click over it.
void MarkerWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton) {
        const QPointF pointer = mapToParent(event->position());
        pressedAt_ = pointer;
        grabOffset_ = pixelsToTwips(pointer) - QPointF(shown_.left, shown_.top);
        dragging_ = false;
    }
}

void MarkerWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!pressedAt_ || (event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    const QPointF pointer = mapToParent(event->position());
    if (!dragging_) {
        if ((pointer - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        dragging_ = true;
        emit dragStarted(entry_);
        // Whoever hears of the start may have ended the drag already.
        if (!dragging_) {
            return;
        }
    }
    followPointer(pointer);
}

void MarkerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const bool dropping = dragging_;
    // A drag ended from elsewhere leaves a release that is neither a drop nor a click.
    const bool pressed = pressedAt_.has_value();
    pressedAt_.reset();
    dragging_ = false;
    if (dropping) {
        const QPointF corner = draggedCorner(mapToParent(event->position()));
        emit dropped(entry_, static_cast<float>(corner.x()), static_cast<float>(corner.y()));
        return;
    }
    // The release must still be over the marker; the pointer may stand at a fraction of a pixel.
    if (pressed && QRectF(rect()).contains(event->position())) {
        emit clicked(entry_);
    }
}

void MarkerWidget::cancelDrag()
{
    if (dragging_ || pressedAt_) {
        dragging_ = false;
        pressedAt_.reset();
        showMarker(shown_);
    }
}

QPointF MarkerWidget::draggedCorner(const QPointF &pointer) const
{
    const QPointF corner = pixelsToTwips(pointer) - grabOffset_;
    return {clampedMarkerLeft(static_cast<float>(corner.x()), shown_.width),
            clampedMarkerTop(static_cast<float>(corner.y()), shown_.height)};
}

// The widget moves; the model learns the position only at the drop.
void MarkerWidget::followPointer(const QPointF &pointer)
{
    const QPointF corner = draggedCorner(pointer);
    move(twipsToPixels(static_cast<float>(corner.x())),
         twipsToPixels(static_cast<float>(corner.y())));
}

} // namespace grhw
