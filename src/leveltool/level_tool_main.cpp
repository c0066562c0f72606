// grhw-level: checks level files and folders, and draws a level's map, without any window.

#include "leveltool/level_tool.h"

#include <QGuiApplication>

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Drawing needs no screen: unless the user chooses a platform, Qt draws off screen, so that a
// display that is set but cannot be reached (stale ssh forwarding, sudo, CI) stops nothing.
void drawOffscreenUnlessChosen()
{
    if (!isSet("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

// The program's own lines are its output; Qt's notes about its set-up (no runtime folder, say)
// would break the one line a failure gets. Qt's critical errors still show.
void showOnlyQtsCriticalMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << text.toStdString() << "\n";
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The palette pictures need Qt Gui; checking needs nothing of it.
    int qtArgc = 1; // every argument is grhw-level's own, none is Qt's
    std::optional<QGuiApplication> app;
    if (!arguments.empty() && arguments.front() == "render") {
        drawOffscreenUnlessChosen();
        qInstallMessageHandler(showOnlyQtsCriticalMessages);
        app.emplace(qtArgc, argv);
    }
    return grhw::runLevelTool(arguments,
                              {std::cout, std::cerr, STDIN_FILENO, isatty(STDOUT_FILENO) == 1});
}
