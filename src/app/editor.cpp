#include "editor.h"

#include "mapwindow/levels_panel.h"
#include "mapwindow/view_menu.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace grhw {

Editor::Editor(MessagePort &messages, FileDialogPort &dialogs, QuestionPort &questions,
               std::function<void()> endProgram)
    : dialogs_(dialogs), questions_(questions), endProgram_(std::move(endProgram)),
      document_(messages), tools_(document_, pictures_, dialogs, [this] { return close(); }),
      map_(document_, pictures_, [this] { return close(); })
{
    viewMenu_ = new ViewMenu(tools_.menuBar(), tools_.helpMenuAction(), map_.view());
    addLevelsPanel();
}

void Editor::addLevelsPanel()
{
    levels_ = new LevelsPanel(document_, pictures_, dialogs_, questions_);
    map_.addPanel(levels_);
    QAction *shown = viewMenu_->addPanelItem(kLevelsMenuItemName, "Levels", Qt::Key_F9);
    QObject::connect(shown, &QAction::triggered, levels_, [this, shown] {
        map_.togglePanel(levels_);
        shown->setChecked(!levels_->isHidden());
    });
    QAction *close = tools_.closeMenuItem();
    auto *openFolder = new QAction(QStringLiteral("Open Folder\u2026"), close->parent());
    openFolder->setObjectName(QString::fromLatin1(kOpenFolderMenuItemName));
    qobject_cast<QMenu *>(close->parent())->insertAction(close, openFolder);
    QObject::connect(openFolder, &QAction::triggered, levels_, [this] { levels_->openFolder(); });
}

void Editor::show()
{
    tools_.move(0, 0);
    tools_.show();
    const QRect available = tools_.screen()->availableGeometry();
    // The Map window's frame is taken to be as wide as the Tools window's, shown just now. A
    // window manager tells its frame only once it has framed the window, which may be later: a
    // title bar and thin borders are assumed till then.
    QSize frame = tools_.frameGeometry().size() - tools_.size();
    if (frame.isEmpty() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        const int title = tools_.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        frame = QSize(8, title + 8);
    }
    tools_.fitInto(available, frame);
    const QPoint corner(tools_.frameGeometry().right() + 1, 0);
    map_.fitInto(available, corner, frame);
    map_.move(corner);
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
