// grhw-editor-startup: grhw-editor as it starts (the same ports, the same Editor), and quits
// once both windows are painted and it is idle, for the start-up benchmark.

#include "app/editor.h"
#include "app/qt_ports.h"
#include "document/termination_signals.h"
#include "support/quit_when_idle.h"
#include "ui/look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    grhw::bench::QuitWhenIdle quit(2);
    grhw::setUpApplicationLook();
    grhw::DesktopPorts ports;
    grhw::Editor editor(ports.messages, ports.dialogs, ports.questions, ports.recentFiles,
                        [] { QCoreApplication::exit(0); });
    ports.setParentWindow([&editor] { return editor.windowForDialogs(); });
    // As grhw-editor: the signals' notifier, and the look into the recovery folder at start.
    grhw::TerminationSignals terminationSignals;
    editor.start(std::nullopt);
    return QApplication::exec();
}
