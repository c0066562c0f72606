#include "look.h"

#include <QString>

namespace grhw {

QPixmap palettePicture(ObjectType picture)
{
    switch (picture) {
    case ObjectType::Player:
        return QPixmap(QStringLiteral(":/grhw/player.bmp"));
    case ObjectType::Gunner:
        return QPixmap(QStringLiteral(":/grhw/gunner.bmp"));
    case ObjectType::Bunker:
        return QPixmap(QStringLiteral(":/grhw/bunker.bmp"));
    case ObjectType::None:
        break;
    }
    return {};
}

Qt::WindowFlags frameWithoutMaximizeButton()
{
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/grhw/icon.png"));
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
