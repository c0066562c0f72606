#include "ui/look.h"

#include "render/picture_resource.h"
#include "ui/editor_style.h"

#include <QApplication>
#include <QPixmap>

namespace grhw {

Qt::WindowFlags frameWithoutMaximizeButton()
{
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

// A BMP with an alpha channel: a PNG would bring the PNG decoder and zlib into memory at every
// start for one picture of 32 by 32 pixels.
QIcon programIcon()
{
    return QIcon(QPixmap::fromImage(readPictureResource(":/grhw/icon.bmp", "bmp")));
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
