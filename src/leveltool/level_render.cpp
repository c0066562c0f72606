#include "leveltool/level_render.h"

#include "levels/level_commands.h"
#include "model/level.h"
#include "model/ports.h"
#include "render/level_picture.h"
#include "render/palette_pictures.h"

#include <QBuffer>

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
    return {levelPicture(level, loadPaletteImages(), scale), std::nullopt};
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
