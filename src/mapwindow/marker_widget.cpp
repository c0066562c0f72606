#include "marker_widget.h"

#include "toolswindow/palette_pictures.h"
#include "toolswindow/twips.h"

#include <QMouseEvent>

namespace grhw {
namespace {

const char *pictureName(Picture picture)
{
    switch (picture) {
    case Picture::Player:
        return "Player";
    case Picture::Gunner:
        return "Gunner";
    case Picture::Bunker:
        return "Bunker";
    case Picture::None:
        break;
    }
    return "none";
}

} // namespace

MarkerWidget::MarkerWidget(int entry, QWidget *parent) : QLabel(parent), entry_(entry)
{
    setObjectName(QStringLiteral("Object_%1").arg(entry));
    // A picture element shows its bitmap at its natural size from the top-left corner.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MarkerWidget::showMarker(const Marker &marker)
{
    setProperty("pictureName", QString::fromLatin1(pictureName(marker.picture)));
    setProperty("leftTwips", marker.left);
    setProperty("topTwips", marker.top);
    setProperty("widthTwips", marker.width);
    setProperty("heightTwips", marker.height);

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
void MarkerWidget::mousePressEvent(QMouseEvent *event) { event->accept(); }

void MarkerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The release must still be over the marker; the pointer may stand at a fraction of a pixel.
    if (event->button() == Qt::LeftButton && QRectF(rect()).contains(event->position())) {
        emit clicked(entry_);
    }
}

} // namespace grhw
