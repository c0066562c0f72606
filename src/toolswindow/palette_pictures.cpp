/*
 * Supplies the palette's bitmaps, the program icon, a window frame and a font to the editor's
 * windows, the images coming from the program's Qt resources.
 */
#include "palette_pictures.h"

#include <QString>

namespace grhw {

QPixmap palettePicture(Picture picture)
{
    switch (picture) {
    case Picture::Player:
        return QPixmap(QStringLiteral(":/grhw/player.bmp"));
    case Picture::Gunner:
        return QPixmap(QStringLiteral(":/grhw/gunner.bmp"));
    case Picture::Bunker:
        return QPixmap(QStringLiteral(":/grhw/bunker.bmp"));
    // No picture gives a null pixmap.
    case Picture::None:
        break;
    }
    return {};
}

Qt::WindowFlags frameWithoutMaximizeButton()
{
    // CustomizeWindowHint turns off the default title bar hints, so each wanted button has to be
    // named.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

QIcon programIcon() { return QIcon(QStringLiteral(":/grhw/icon.png")); }

QFont layoutFont(double pointSize)
{
    QFont font(QStringLiteral("Sans Serif"));
    // Guides Qt's choice of a substitute where no family has that name.
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace grhw
