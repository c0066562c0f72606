#pragma once

// The level being edited as one document: the level, its history of steps, the file it was
// opened from or last saved to, and whether it holds unsaved work. The windows hold the document
// and never the other way round; every user action that changes the level enters here, through
// perform() (one step), editField() (a keystroke, merged into a run of typing) or interact() (an
// action that is no step), and the windows follow the level through its observers.
//
// One action at a time. An action may show a message box or a file dialog, each of which runs an
// event loop of its own, in which a timer or a queued event could start another action; the
// level would then change under the first one (a step recorded inside a step, a save marked
// saved with other work in it). So while an action runs, every other entry point refuses at
// once, returning false and touching nothing: isBusy() says when that is.

#include "levelfile/level_commands.h"
#include "model/level.h"
#include "model/level_history.h"

#include <QObject>

#include <functional>
#include <string>
#include <string_view>

namespace grhw {

class FileDialogPort;
class MessagePort;
class QuestionPort;

class LevelDocument : public QObject, private HistoryObserver
{
    Q_OBJECT

public:
    using Action = std::function<void(Level &)>;

    explicit LevelDocument(MessagePort &messages, QObject *parent = nullptr);
    ~LevelDocument() override;
    LevelDocument(const LevelDocument &) = delete;
    LevelDocument &operator=(const LevelDocument &) = delete;

    // The level, for views to observe and read, and for tests to set up. Changes a person makes
    // go through the entry points below.
    Level &level() { return level_; }
    const Level &level() const { return level_; }
    const LevelHistory &history() const { return history_; }
    void addHistoryObserver(HistoryObserver *observer) { history_.addObserver(observer); }
    void removeHistoryObserver(HistoryObserver *observer) { history_.removeObserver(observer); }

    // The file last opened or saved; empty for a level that has none.
    const std::string &filePath() const { return filePath_; }
    // The level differs from what was last opened or saved, and the map holds an entry.
    bool isUnsaved() const { return history_.isUnsaved(); }
    // An action is under way; every entry point refuses until it has ended.
    bool isBusy() const { return busy_; }

    // --- User actions ------------------------------------------------------------------------

    // Runs `action` as one step named `label` (recorded only when the level changed). False when
    // refused because another action is under way.
    bool perform(std::string_view label, const Action &action);
    // One edit of a field box (a keystroke, a paste): continues the run of typing in that field.
    bool editField(int entry, Field field, const std::string &text);
    // An action that is no step (Next, Prev, a marker click, the palette, About), or none at all
    // (a click that only shows): it ends a run of typing, so the next keystroke starts a step of
    // its own.
    bool interact(const Action &action = {});
    bool undo();
    bool redo();

    // --- File commands -----------------------------------------------------------------------

    // File > New as one step; the level has no file afterwards.
    bool newLevel();
    // File > Save: true when the file was written; it becomes the level's file.
    bool save(FileDialogPort &dialogs);
    // File > Open as one step: true when the level was loaded; its file becomes the level's.
    bool open(FileDialogPort &dialogs);
    // File > Open once its dialog has returned `path`.
    bool openFile(const std::string &path);
    // An item of File > Open Recent: Open of `path` as one step, without a dialog. FileGone
    // tells the caller to take the path off its list; Refused also when another action is under
    // way.
    RecentOpenResult openRecentFile(const std::string &path);
    // Whether closing may end the program: at once when nothing is unsaved; otherwise the user
    // is asked, and Save must write the file. Cancel, or a Save that wrote nothing, keeps it.
    bool mayClose(FileDialogPort &dialogs, QuestionPort &questions);

signals:
    void filePathChanged();
    // A successful Open or Save of `path`, the same file again too.
    void fileOpenedOrSaved(const std::string &path);
    void unsavedChanged(bool unsaved);

private:
    // Marks the document busy for the length of one action; refuses when it already is.
    class ActionScope;

    void historyChanged() override;
    bool saveNow(FileDialogPort &dialogs);
    bool openAsStep(const std::function<std::optional<std::string>()> &open);
    void setFilePath(std::string path);

    Level level_;
    LevelHistory history_;
    std::string filePath_;
    bool busy_ = false;
    bool unsavedShown_ = false; // what unsavedChanged last said
};

} // namespace grhw
