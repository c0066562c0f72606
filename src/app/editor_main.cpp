// grhw-editor: the level editor's two windows on the desktop.

#include "editor.h"
#include "qt_ports.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    grhw::MessageBoxPort messages;
    grhw::QtFileDialogPort dialogs;
    // File > Close and the windows' close buttons end the program at once, asking nothing.
    grhw::Editor editor(messages, dialogs, [] { QCoreApplication::exit(0); });
    editor.show();
    return QApplication::exec();
}
