#include "editor.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace grhw {

Editor::Editor(MessagePort &messages, FileDialogPort &dialogs, QuestionPort &questions,
               RecentFilesStore &recentFilesStore, std::function<void()> endProgram)
    : dialogs_(dialogs), questions_(questions), endProgram_(std::move(endProgram)),
      document_(messages), recentFiles_(recentFilesStore),
      tools_(document_, pictures_, dialogs, recentFiles_, [this] { return close(); }),
      map_(document_, pictures_, [this] { return close(); })
{
    QObject::connect(&document_, &LevelDocument::fileOpenedOrSaved, &recentFiles_,
                     &RecentFiles::add);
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

bool Editor::close()
{
    if (!document_.mayClose(dialogs_, questions_)) {
        return false;
    }
    endProgram_();
    return true;
}

void Editor::start(const std::optional<std::string> &file)
{
    show();
    if (file) {
        QTimer::singleShot(0, &map_, [this, path = *file] {
            // No window asked for this open, whichever the window manager made active first.
            openingAtStart_ = true;
            document_.openFile(path);
            openingAtStart_ = false;
        });
    }
}

} // namespace grhw
