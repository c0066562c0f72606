#pragma once

// A picture built into the program as a Qt resource (":/grhw/..."), read as an image.

#include <QImage>

namespace grhw {

// A null image when it cannot be read. The format is named and never guessed: guessing asks
// every image plugin installed whether it reads the file, loading each one.
QImage readPictureResource(const char *path, const char *format);

} // namespace grhw
