#include "ui/look.h"

#include "ui/editor_style.h"
#include "render/marker_drawing.h"

#include <QApplication>

#include <QImageReader>
#include <QPainter>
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

const QPixmap &PalettePictures::selectedPicture(ObjectType type) const
{
    const QPixmap &plain = picture(type);
    QPixmap &selected = selectedPictures_[static_cast<std::size_t>(type)];
    if (selected.isNull() && !plain.isNull()) {
        selected = plain;
        QPainter painter(&selected);
        painter.fillRect(selected.rect(), kSelectionTint);
    }
    return selected;
}

const QPixmap &PalettePictures::outlinedSelectedPicture(ObjectType type) const
{
    QPixmap &outlined = outlinedSelectedPictures_[static_cast<std::size_t>(type)];
    if (outlined.isNull() && !picture(type).isNull()) {
        outlined = selectedPicture(type);
        QPainter painter(&outlined);
        fillBand(painter, outlined.rect(), 1, kSelectionOutline);
    }
    return outlined;
}

Qt::WindowFlags frameWithoutMaximizeButton()
{
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

// A BMP with an alpha channel: a PNG would bring the PNG decoder and zlib into memory at every
// start for one picture of 32 by 32 pixels.
QIcon programIcon()
{
    return QIcon(loadPicture(":/grhw/icon.bmp", "bmp"));
}

void setUpApplicationLook()
{
    QApplication::setWindowIcon(programIcon());
    QApplication::setStyle(new EditorStyle(QApplication::style()));
}

// "Sans Serif" is fontconfig's name for the desktop's sans-serif face, which needs no style hint
// to be found. The default font of a desktop without font settings of its own is "Sans Serif"
// without a hint too, and Qt looks up the fonts behind a name once per name and hint: asked
// alike, the layout's sizes and the default font share one lookup at start-up.
QFont layoutFont(double pointSize)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setWeight(QFont::Normal);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace grhw
