#include "level_render.h"

#include "levelfile/level_commands.h"
#include "model/level.h"
#include "model/ports.h"
#include "ui/look.h"
#include "ui/twips.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace grhw {
namespace {

// The colour the Map window's drawing area shows where no marker is.
const QColor kMapBackground(0xEF, 0xEF, 0xEF);

// Keeps the last message: after a refused Open it is the reason.
class LastMessagePort : public MessagePort
{
public:
    void showMessage(const std::string &text) override { last = text; }
    std::string last;
};

} // namespace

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
    const QRect area = twipsRect(0, 0, kMapAreaWidthTwips, kMapAreaHeightTwips);
    QImage image(static_cast<int>(std::lround(area.width() * scale)),
                 static_cast<int>(std::lround(area.height() * scale)), QImage::Format_RGB32);
    image.fill(kMapBackground);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setClipRect(area);
    const PalettePictures pictures;
    // A marker with a higher number lies on top: drawn in number order.
    for (int entry = 1; entry <= level.highestMarker(); ++entry) {
        const Marker *marker = level.marker(entry);
        if (marker == nullptr || !marker->shown) {
            continue;
        }
        const QImage picture = pictures.picture(marker->picture).toImage();
        const QRect place = markerPixels(*marker);
        // The picture from the marker's top-left corner, cut to the marker's size.
        painter.drawImage(place.topLeft(), picture,
                          QRect(QPoint(0, 0), place.size()).intersected(picture.rect()));
    }
    painter.end();
    return {image, std::nullopt};
}

std::string pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace grhw
