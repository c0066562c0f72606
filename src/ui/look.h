#pragma once

// What both windows share of their look: the three palette pictures, shown on the Tools window
// and by the markers on the map, the program icon, the frame without a maximize button, and the
// font that stands in for the layout's "MS Sans Serif".

#include "model/entry.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace grhw {

QPixmap palettePicture(ObjectType picture); // a null pixmap for ObjectType::None
QIcon programIcon();
Qt::WindowFlags frameWithoutMaximizeButton(); // title, system menu, minimize and close
QFont layoutFont(double pointSize);

} // namespace grhw
