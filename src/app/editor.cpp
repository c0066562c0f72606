/*
 * Builds the level document, its models and the two windows, connects them by signals, and handles
 * what concerns both windows: titles, focus, closing, the session's end and the opening at start.
 * A close asked for in either window comes to close(), which calls endProgram_ only once the
 * document consents. Starting takes two steps: show() places the windows, then a zero timer runs
 * begin(), which offers work left behind before it opens a given file. The connected lambdas
 * capture this, so they rely on the editor staying in place while signals can arrive.
 */
#include "app/editor.h"

#include "app/grid_settings.h"

#include "mapwindow/history_panel.h"
#include "mapwindow/levels_panel.h"
#include "mapwindow/map_view.h"
#include "mapwindow/problems_panel.h"
#include "mapwindow/view_menu.h"
#include "model/ports.h"
#include "recovery/work_left_behind.h"
#include "ui/menu_items.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace grhw {

// Members are built in the order the class declares them, not in the order of this list: pictures_
// exists before levelFolder_ is given a drawer made from it, and document_ before the models and
// windows that take it.
Editor::Editor(MessagePort &messages, FileDialogPort &dialogs, QuestionPort &questions,
               RecentFilesStore &recentFilesStore, std::function<void()> endProgram)
    : dialogs_(dialogs), questions_(questions), endProgram_(std::move(endProgram)),
      document_(messages),
      levelFolder_(document_, dialogs, questions, levelPictureDrawer(pictures_)),
      recentFiles_(recentFilesStore),
      tools_(document_, pictures_, dialogs, recentFiles_, [this] { return close(); }),
      map_(document_, pictures_, [this] { return close(); }), settings_(openEditorSettings())
{
    // Must come before the panels are added, since each of them puts its item into this menu.
    viewMenu_ = new ViewMenu(tools_.menuBar(), tools_.helpMenuAction(), map_.view());
    QObject::connect(&document_, &LevelDocument::fileOpenedOrSaved, &recentFiles_,
                     &RecentFiles::add);
    QObject::connect(&document_, &LevelDocument::fileRenamed, &recentFiles_, &RecentFiles::rename);
    addProblemsPanel();
    addLevelsPanel();
    MapView &view = map_.view();
    // The stored grid is set before the connection below exists, so restoring it writes nothing
    // back to the settings.
    view.setGrid(readGridOptions(*settings_));
    QObject::connect(&view, &MapView::gridChanged, &view,
                     [this, &view] { writeGridOptions(*settings_, view.grid()); });

    historyPanel_ = new HistoryPanel(document_);
    map_.addPanel(historyPanel_);
    QAction *history =
        viewMenu_->addPanelItem(kHistoryMenuItemName, "History", 'H', QKeySequence(Qt::Key_F7));
    QObject::connect(history, &QAction::triggered, historyPanel_, [this, history] {
        map_.togglePanel(historyPanel_);
        // The check mark is read back from the panel after the toggle. isHidden() tells the
        // panel's own state, which holds even while its window is not on screen.
        history->setChecked(!historyPanel_->isHidden());
    });
    document_.setQuestionPort(questions);
    QObject::connect(&document_, &LevelDocument::filePathChanged, &tools_,
                     [this] { showTitles(); });
    QObject::connect(&document_, &LevelDocument::unsavedChanged, &tools_, [this] { showTitles(); });
    // The signals above report changes only, so the first titles are set by hand.
    showTitles();
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::commitDataRequest, &tools_,
                         [this](QSessionManager &session) { endWithSession(session); });
    }
    // As in GNOME's and KDE's programs, F6 moves between the parts of the program: here its two
    // windows, which a window manager's own keys do not always reach.
    auto *switchWindow = new QAction(&tools_);
    setApplicationShortcuts(switchWindow, {QKeySequence(Qt::Key_F6)});
    QObject::connect(switchWindow, &QAction::triggered, &tools_, [this] { this->switchWindow(); });
    tools_.addAction(switchWindow);
}

// Example: an unsaved /levels/cave.lvl gives "cave.lvl*", the dash and "Tools"; an unsaved level
// without a path gives "Tools*".
void Editor::showTitles()
{
    const std::string &path = document_.filePath();
    const QString star = document_.isUnsaved() ? QStringLiteral("*") : QString();
    const auto title = [&](const QString &window) {
        if (path.empty()) {
            return window + star;
        }
        // An em dash between the file's name and the window's.
        return QFileInfo(QString::fromStdString(path)).fileName() + star +
               QStringLiteral(" \u2014 ") + window;
    };
    tools_.setWindowTitle(title(QStringLiteral("Tools")));
    map_.setWindowTitle(title(QStringLiteral("Map")));
}

void Editor::endWithSession(QSessionManager &session)
{
    // A true answer reserves the user's attention for this program until release(), which is why
    // that follows directly on close(), whatever the answer was.
    if (session.allowsInteraction()) {
        const bool ended = close();
        session.release();
        if (!ended) {
            session.cancel(); // the user keeps the program, and so the session
        }
        return;
    }
    // Nothing may be asked here, so the work is kept first and the program told to end afterwards.
    keepWorkForNextStart();
    endProgram_();
}

void Editor::switchWindow()
{
    QWidget *to = &tools_;
    // The Tools window is chosen only when the map is the active one; with neither active, the key
    // leads to the map.
    if (QApplication::activeWindow() != &map_) {
        to = &map_;
        // The map takes the keys once the window is active.
        map_.view().setFocus(Qt::OtherFocusReason);
    }
    to->raise();
    to->activateWindow();
}

void Editor::addLevelsPanel()
{
    levels_ = new LevelsPanel(levelFolder_);
    map_.addPanel(levels_);
    QAction *shown = viewMenu_->addPanelItem(kLevelsMenuItemName, "Levels", 'L', Qt::Key_F9);
    QObject::connect(shown, &QAction::triggered, levels_, [this, shown] {
        map_.togglePanel(levels_);
        shown->setChecked(!levels_->isHidden());
    });
    // This local hides the method close(): below, the name means the menu item.
    QAction *close = tools_.closeMenuItem();
    auto *openFolder =
        new QAction(accessKeyCaption(QStringLiteral("Open Folder\u2026"), u'F'), close->parent());
    openFolder->setObjectName(QString::fromLatin1(kOpenFolderMenuItemName));
    // Puts the new item directly before Close. This relies on the Close item's parent being the
    // menu that holds it.
    qobject_cast<QMenu *>(close->parent())->insertAction(close, openFolder);
    QObject::connect(openFolder, &QAction::triggered, levels_,
                     [this] { levelFolder_.openFolder(); });
}

void Editor::addProblemsPanel()
{
    problems_ = new ProblemsPanel(document_);
    map_.addPanel(problems_);
    QAction *item = viewMenu_->addPanelItem(kProblemsMenuItemName, "Problems", 'P', Qt::Key_F8);
    const auto showItemState = [this, item] { item->setChecked(!problems_->isHidden()); };
    QObject::connect(item, &QAction::triggered, problems_, [this, showItemState] {
        map_.togglePanel(problems_);
        showItemState();
    });
    auto *count = new ProblemCount(document_, map_.statusBar());
    map_.statusBar()->addWidget(count);
    // A click on the count shows the panel and never hides it, so a second click leaves it open.
    // The menu item takes no part in this path, so its check mark is refreshed here too.
    QObject::connect(count, &ProblemCount::clicked, problems_, [this, showItemState] {
        map_.setPanelShown(problems_, true);
        showItemState();
    });
    QObject::connect(problems_, &ProblemsPanel::problemChosen, problems_,
                     [this](const LevelProblem &problem) { goToProblem(problem); });
}

void Editor::goToProblem(LevelProblem problem)
{
    // With entry 0, or when clickMarker() returns false, neither the view nor the keyboard focus
    // is moved here.
    if (problem.entry == 0 ||
        !document_.clickMarker(problem.entry, LevelDocument::SelectionGesture::Only)) {
        return;
    }
    map_.view().scrollMarkerIntoView(problem.entry);
    // The map also takes the keyboard when focusField() returns false for a problem that does name
    // a field.
    if (!problem.field || !tools_.focusField(problem.entry, *problem.field)) {
        map_.activateWindow();
        map_.view().setFocus(Qt::OtherFocusReason);
    }
}

// Defined here because the header only declares QSettings, and the unique_ptr needs the whole type
// to delete it.
Editor::~Editor() = default;

void Editor::show()
{
    tools_.move(0, 0);
    tools_.show();
    const QRect available = tools_.screen()->availableGeometry();
    // The Map window's frame is taken to be as wide as the Tools window's, shown just now. A
    // window manager tells its frame only once it has framed the window, which may be later: a
    // title bar and thin borders are assumed till then.
    QSize frame = tools_.frameGeometry().size() - tools_.size();
    // Offscreen windows have no frame, so an empty size is accepted there. Otherwise, a title bar
    // of 24 pixels gives an assumed frame of 8 by 32.
    if (frame.isEmpty() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        const int title = tools_.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        frame = QSize(8, title + 8);
    }
    tools_.fitInto(available, frame);
    // Read after fitInto(), which may change the Tools window's size. QRect::right() is the last
    // column inside: a frame 400 wide at x 0 has right() 399, so the map starts at 400.
    const QPoint corner(tools_.frameGeometry().right() + 1, 0);
    map_.fitInto(available, corner, frame);
    map_.move(corner);
    map_.show();
}

QWidget *Editor::windowForDialogs()
{
    // The start flag is tested first, so during begin() the Tools window is the answer even if the
    // map is active.
    if (!openingAtStart_ && QApplication::activeWindow() == &map_) {
        return &map_;
    }
    return &tools_;
}

bool Editor::close()
{
    // On a refusal the program is not told to end, and the false tells endWithSession() to cancel
    // the session's end.
    if (!document_.mayClose(dialogs_, questions_)) {
        return false;
    }
    endProgram_();
    return true;
}

void Editor::start(const std::optional<std::string> &file)
{
    show();
    // The file is copied into the lambda, because the caller's object may be gone when the timer
    // fires. With map_ as context, the call is dropped if that window is destroyed first.
    QTimer::singleShot(0, &map_, [this, file] { begin(file); });
}

void Editor::begin(const std::optional<std::string> &file)
{
    // No window asked for these questions or this open, whichever the window manager made
    // active first.
    openingAtStart_ = true;
    if (!offerWorkLeftBehind() && file) {
        document_.openFile(*file);
    }
    // From here on windowForDialogs() goes by the active window again.
    openingAtStart_ = false;
}

bool Editor::offerWorkLeftBehind()
{
    // Its messages go through the level, which shows first what a change held back.
    struct LevelMessages : MessagePort
    {
        explicit LevelMessages(Level &shownBy) : level(shownBy) {}
        void showMessage(const std::string &text) override { level.showMessage(text); }
        Level &level;
    } messages(document_.level());
    // The qualified name is needed: inside this method the plain name finds the method itself, not
    // the free function.
    std::optional<RestoredWork> restored =
        grhw::offerWorkLeftBehind(document_.recoveryFolder(), questions_, messages);
    if (!restored) {
        return false;
    }
    // The slot is moved, handing it on to the document along with the restored level.
    document_.restoreRecovered(restored->level, std::move(restored->slot));
    return true;
}

} // namespace grhw
