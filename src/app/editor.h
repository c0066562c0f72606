#pragma once

// The editor as the user meets it: one level shown by the Tools and the Map window. The caller
// hands in how messages and file dialogs reach the user, and what ending the program means.

#include "mapwindow/map_window.h"
#include "model/level.h"
#include "toolswindow/tools_window.h"

#include <functional>
#include <optional>
#include <string>

namespace grhw {

class FileDialogPort;
class MessagePort;

class Editor
{
public:
    Editor(MessagePort &messages, FileDialogPort &dialogs, std::function<void()> endProgram);

    // The Tools window first, at the top-left of the screen, then the Map window to its right.
    void show();
    // Shows the windows and, with a file, opens it as File > Open does once its dialog has
    // returned that path, as soon as the event loop runs (so its messages come over the windows).
    void start(const std::optional<std::string> &file);

    // The window that a message box or file dialog shown now belongs to: the editor window the
    // user acted in, which is the active one; the Tools window when neither is active, and for
    // the open of a level given at start, which comes from no window.
    QWidget *windowForDialogs();

    Level &level() { return level_; }
    ToolsWindow &toolsWindow() { return tools_; }
    MapWindow &mapWindow() { return map_; }

private:
    Level level_;
    ToolsWindow tools_;
    MapWindow map_;
    bool openingAtStart_ = false;
};

} // namespace grhw
