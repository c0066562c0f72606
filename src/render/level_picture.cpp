/*
 * Paints a level's shown markers into a new image, working in map units and leaving one transform
 * to turn them into pixels.
 */
#include "render/level_picture.h"

#include "model/level.h"
#include "render/marker_drawing.h"
#include "render/twips.h"

#include <QPainter>

#include <cmath>

namespace grhw {

QImage levelPicture(const Level &level, const PaletteImages &pictures, double scale)
{
    const QTransform toPixels = mapToPixels(scale);
    const QRectF area(0, 0, kMapAreaWidth, kMapAreaHeight);
    // An area of 659 by 640 pixels at scale 1 gives an image of 1318 by 1280 at scale 2.
    QImage image(static_cast<int>(std::lround(area.width() * toPixels.m11())),
                 static_cast<int>(std::lround(area.height() * toPixels.m22())),
                 QImage::Format_RGB32);
    image.fill(kMapBackground);
    QPainter painter(&image);
    painter.setTransform(toPixels);
    painter.setClipRect(area);
    // A marker with a higher number lies on top: drawn in number order.
    for (int entry = 1; entry <= level.highestMarker(); ++entry) {
        const Marker *marker = level.marker(entry);
        // A number up to the highest may have no marker, which shows as null here.
        if (marker != nullptr && marker->shown) {
            drawMarker(painter, QRectF(marker->left, marker->top, marker->width, marker->height),
                       pictures[static_cast<std::size_t>(marker->picture)]);
        }
    }
    painter.end();
    return image;
}

} // namespace grhw
