#include "look.h"

#include <QImageReader>
#include <QString>

namespace grhw {

namespace {

// The format is named and never guessed: guessing asks every image plugin installed whether it
// reads the file, loading each one.
QPixmap loadPicture(const char *path, const char *format)
{
    QImageReader reader(QString::fromLatin1(path), format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

PalettePictures::PalettePictures()
    : pictures_{QPixmap(), loadPicture(":/grhw/player.bmp", "bmp"),
                loadPicture(":/grhw/gunner.bmp", "bmp"), loadPicture(":/grhw/bunker.bmp", "bmp")}
{
    static_assert(static_cast<int>(ObjectType::Player) == 1 &&
                  static_cast<int>(ObjectType::Gunner) == 2 &&
                  static_cast<int>(ObjectType::Bunker) == 3);
}

const QPixmap &PalettePictures::picture(ObjectType type) const
{
    return pictures_[static_cast<std::size_t>(type)];
}

Qt::WindowFlags frameWithoutMaximizeButton()
{
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

QIcon programIcon()
{
    return QIcon(loadPicture(":/grhw/icon.png", "png"));
}

QFont layoutFont(double pointSize)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace grhw
