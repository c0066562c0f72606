#pragma once

// What both windows share of their look: the program icon, the frame without a maximize
// button, and the font that stands in for the layout's "MS Sans Serif". The palette pictures,
// which drawing needs too, are render/palette_pictures.h.

#include <QFont>
#include <QIcon>

namespace grhw {

QIcon programIcon();
// What the editor sets on the application before it builds a window: the program icon, which
// every window takes (the message boxes and file dialogs too), and the desktop's style as
// EditorStyle.
void setUpApplicationLook();
Qt::WindowFlags frameWithoutMaximizeButton(); // title, system menu, minimize and close
QFont layoutFont(double pointSize);

} // namespace grhw
