// grhw-editor [FILE]: the level editor's two windows on the desktop.

#include "app/display_failure.h"
#include "app/editor.h"
#include "app/editor_arguments.h"
#include "app/qt_ports.h"

#include "document/termination_signals.h"
#include "ui/look.h"

#include <QApplication>

#include <unistd.h>

#include <iostream>
#include <optional>

int main(int argc, char *argv[])
{
    // Before Qt starts: --help, --version and a wrong command line need no display.
    const grhw::EditorArguments arguments = grhw::readEditorArguments(argc, argv);
    switch (arguments.action) {
    case grhw::EditorArguments::Action::Help:
        std::cout << grhw::editorUsage();
        return 0;
    case grhw::EditorArguments::Action::Version:
        std::cout << grhw::editorVersion();
        return 0;
    case grhw::EditorArguments::Action::UsageError:
        std::cerr << "grhw-editor: " << arguments.error << "\n" << grhw::editorUsage();
        return 2;
    case grhw::EditorArguments::Action::Run:
        break;
    }

    // The window class (WM_CLASS "grhw-editor") and the desktop entry's StartupWMClass agree,
    // and on Wayland the desktop entry names the program, so docks tie the windows to it.
    QCoreApplication::setApplicationName(QStringLiteral("grhw-editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.grimhollow.LevelEditor"));
    std::optional<grhw::DisplayFailureGuard> displayGuard(std::in_place);
    QApplication app(argc, argv);
    displayGuard.reset();
    grhw::setUpApplicationLook();
    grhw::DesktopPorts ports;
    grhw::Editor editor(ports.messages, ports.dialogs, ports.questions, ports.recentFiles,
                        [] { QCoreApplication::exit(0); });
    ports.setParentWindow([&editor] { return editor.windowForDialogs(); });
    // Ended from outside, the editor asks nothing: unsaved work is written for the next start,
    // and it ends at once, wherever it stood (a question box open, say), as the signal would
    // have ended it.
    grhw::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &grhw::TerminationSignals::received, &app,
                     [&editor](int signalNumber) {
                         editor.keepWorkForNextStart();
                         ::_exit(grhw::TerminationSignals::exitStatusFor(signalNumber));
                     });
    editor.start(arguments.file);
    return QApplication::exec();
}
