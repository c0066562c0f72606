#include "marker_widget.h"

#include "ui/look.h"
#include "ui/twips.h"
#include "ui/widget_contract.h"

#include <QMouseEvent>

namespace grhw {
MarkerWidget::MarkerWidget(int entry, QWidget *parent) : QLabel(parent), entry_(entry)
{
    setObjectName(markerName(entry));
    // A picture element shows its bitmap at its natural size from the top-left corner.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MarkerWidget::showMarker(const Marker &marker)
{
    setProperty(marker_property::kPictureName, QString::fromLatin1(typeName(marker.picture)));
    setProperty(marker_property::kLeftTwips, marker.left);
    setProperty(marker_property::kTopTwips, marker.top);
    setProperty(marker_property::kWidthTwips, marker.width);
    setProperty(marker_property::kHeightTwips, marker.height);

    // Loading a picture costs far more than the rest; a marker changes it seldom.
    if (marker.picture != shownPicture_) {
        shownPicture_ = marker.picture;
        const QPixmap picture = palettePicture(marker.picture);
        if (picture.isNull()) {
            clear();
        } else {
            setPixmap(picture);
        }
    }
    setGeometry(twipsToPixels(marker.left), twipsToPixels(marker.top), twipsToPixels(marker.width),
                twipsToPixels(marker.height));
    setEnabled(marker.enabled);
    setVisible(marker.shown);
}

// Only a shown, enabled marker gets here (Qt passes a disabled one's input on to the map). It
// takes every button, so the map never sees a click over it.
void MarkerWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void MarkerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The release must still be over the marker; the pointer may stand at a fraction of a pixel.
    if (event->button() == Qt::LeftButton && QRectF(rect()).contains(event->position())) {
        emit clicked(entry_);
    }
}

} // namespace grhw
