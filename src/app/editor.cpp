#include "editor.h"

#include "levelfile/level_commands.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace grhw {

Editor::Editor(MessagePort &messages, FileDialogPort &dialogs, std::function<void()> endProgram)
    : level_(messages), tools_(level_, dialogs, endProgram), map_(level_, std::move(endProgram))
{
}

void Editor::show()
{
    tools_.move(0, 0);
    tools_.show();
    map_.move(tools_.frameGeometry().right() + 1, 0);
    map_.show();
}

QWidget *Editor::windowForDialogs()
{
    if (!openingAtStart_ && QApplication::activeWindow() == &map_) {
        return &map_;
    }
    return &tools_;
}

} // namespace grhw

namespace grhw {

void Editor::start(const std::optional<std::string> &file)
{
    show();
    if (file) {
        QTimer::singleShot(0, &map_, [this, path = *file] {
            // No window asked for this open, whichever the window manager made active first.
            openingAtStart_ = true;
            openLevelFile(level_, path);
            openingAtStart_ = false;
        });
    }
}

} // namespace grhw
