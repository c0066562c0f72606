#include "leveltool/level_render.h"

#include "levels/level_commands.h"
#include "model/level.h"
#include "model/ports.h"
#include "ui/look.h"
#include "render/marker_drawing.h"
#include "render/twips.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>


namespace grhw {
RenderedLevel renderLevel(const std::string &path, double scale)
{
    return renderLevel(path, readLevelFile(path), scale);
}

RenderedLevel renderLevel(const std::string &name, LevelFileItems read, double scale)
{
    LastMessagePort messages;
    Level level(messages);
    // The level as File > Open builds it on a fresh map, or Open's message when it refuses.
    if (!openReadLevel(level, name, std::move(read))) {
        return {{}, messages.last};
    }
    const QTransform toPixels = mapToPixels(scale);
    const QRectF area(0, 0, kMapAreaWidth, kMapAreaHeight);
    QImage image(static_cast<int>(std::lround(area.width() * toPixels.m11())),
                 static_cast<int>(std::lround(area.height() * toPixels.m22())),
                 QImage::Format_RGB32);
    image.fill(kMapBackground);
    QPainter painter(&image);
    painter.setTransform(toPixels);
    painter.setClipRect(area);
    const PalettePictures pictures;
    // A marker with a higher number lies on top: drawn in number order.
    for (int entry = 1; entry <= level.highestMarker(); ++entry) {
        const Marker *marker = level.marker(entry);
        if (marker == nullptr || !marker->shown) {
            continue;
        }
        drawMarker(painter, QRectF(marker->left, marker->top, marker->width, marker->height),
                   pictures.picture(marker->picture));
    }
    painter.end();
    return {image, std::nullopt};
}

std::optional<std::string> pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return bytes.toStdString();
}

} // namespace grhw
