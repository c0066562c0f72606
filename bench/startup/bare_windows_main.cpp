// grhw-bare-windows: the floor of the editor's start-up, a Qt program that shows two empty
// windows of the sizes of the Tools and the Map window, and quits once they are painted and it
// is idle. Built a second time as grhw-bare-windows-text, with one line of text on the first
// window: the difference is what drawing any text at all costs at start-up.

#include "support/quit_when_idle.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    grhw::bench::QuitWhenIdle quit(2);
    QWidget tools;
    tools.setWindowTitle(QStringLiteral("Tools"));
    tools.resize(256, 620 + 24); // the client area and a menu bar's height
    tools.move(0, 0);
#ifdef GRHW_BARE_WITH_TEXT
    QLabel text(QStringLiteral("Tools"), &tools);
    text.move(8, 8);
#endif
    tools.show();
    QWidget map;
    map.setWindowTitle(QStringLiteral("Map"));
    map.setFixedSize(659, 640);
    map.move(tools.frameGeometry().right() + 1, 0);
    map.show();
    return QApplication::exec();
}
