#include "editor.h"

#include "mapwindow/view_menu.h"

#include "document/recovery_slot.h"
#include "levelfile/save_backup.h"
#include "model/ports.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QSessionManager>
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
    document_.setQuestionPort(questions);
    QObject::connect(&document_, &LevelDocument::filePathChanged, &tools_, [this] { showTitles(); });
    QObject::connect(&document_, &LevelDocument::unsavedChanged, &tools_, [this] { showTitles(); });
    showTitles();
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::commitDataRequest, &tools_,
                         [this](QSessionManager &session) { endWithSession(session); });
    }
}

void Editor::showTitles()
{
    const std::string &path = document_.filePath();
    const QString star = document_.isUnsaved() ? QStringLiteral("*") : QString();
    const auto title = [&](const QString &window) {
        if (path.empty()) {
            return window + star;
        }
        // An em dash between the file's name and the window's.
        return QFileInfo(QString::fromStdString(path)).fileName() + star + QStringLiteral(" \u2014 ") +
               window;
    };
    tools_.setWindowTitle(title(QStringLiteral("Tools")));
    map_.setWindowTitle(title(QStringLiteral("Map")));
}

void Editor::endWithSession(QSessionManager &session)
{
    if (session.allowsInteraction()) {
        const bool ended = close();
        session.release();
        if (!ended) {
            session.cancel(); // the user keeps the program, and so the session
        }
        return;
    }
    keepWorkForNextStart();
    endProgram_();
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
    openingAtStart_ = false;
}

bool Editor::offerWorkLeftBehind()
{
    const std::string &folder = document_.recoveryFolder();
    const std::vector<Answer> answers = {Answer::Restore, Answer::Discard, Answer::Later};
    for (const CutShortSave &save : findCutShortSaves(folder)) {
        std::optional<FileError> error;
        switch (questions_.ask(cutShortSaveQuestion(save.filePath), answers)) {
        case Answer::Restore:
            error = restoreCutShortSave(save);
            break;
        case Answer::Discard:
            error = discardCutShortSave(save);
            break;
        default:
            break;
        }
        if (error) {
            document_.level().showMessage("The file \"" + save.filePath +
                                          "\" could not be put back as it was: " + error->reason +
                                          ".");
        }
    }
    for (const FoundRecoveryFile &found : findRecoveryFiles(folder)) {
        switch (questions_.ask(recoveryQuestion(found.level), answers)) {
        case Answer::Restore: {
            std::variant<RecoverySlot, FileError> slot = takeOverRecoveryFile(found.filePath);
            if (FileError *error = std::get_if<FileError>(&slot)) {
                document_.level().showMessage("The level cannot be restored: " + error->reason +
                                              ".");
                break;
            }
            document_.restoreRecovered(found.level, std::get<RecoverySlot>(std::move(slot)));
            return true;
        }
        case Answer::Discard:
            discardRecoveryFile(found.filePath);
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace grhw
