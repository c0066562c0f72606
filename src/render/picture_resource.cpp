/*
 * Decodes a built-in picture with the named format only; a failed read returns a null image.
 */
#include "render/picture_resource.h"

#include <QImageReader>
#include <QString>

namespace grhw {

QImage readPictureResource(const char *path, const char *format)
{
    QImageReader reader(QString::fromLatin1(path), format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace grhw
