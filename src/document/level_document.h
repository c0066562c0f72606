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

#include "document/file_watcher.h"
#include "document/problem_tracker.h"
#include "files/file_identity.h"
#include "levels/level_commands.h"
#include "model/entry_selection.h"
#include "model/level.h"
#include "model/level_history.h"
#include "model/marker_drag.h"
#include "model/placement.h"
#include "recovery/level_recovery.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

class FileDialogPort;
class MessagePort;
class QuestionPort;

class LevelDocument : public QObject, private HistoryObserver
{
    Q_OBJECT

public:
    using Action = std::function<void(Level &)>;

    // Keeps the recovery file of unsaved work in the recovery folder of the user's state
    // (recovery_folder.h), or in `recoveryFolder`.
    explicit LevelDocument(MessagePort &messages, QObject *parent = nullptr);
    LevelDocument(MessagePort &messages, std::string recoveryFolder, QObject *parent = nullptr);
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

    // Where the questions that come from no command go: another program changed the level's
    // file, Save would replace a file. Without one, nothing is asked: a change elsewhere is
    // ignored while work is unsaved, and Save replaces.
    void setQuestionPort(QuestionPort &questions) { questions_ = &questions; }

    // The level's file: the one it was opened from or last saved to, as Undo and Redo bring
    // back each level with its file; empty for a level that has none. It is watched: another
    // program's change is read again at once when nothing is unsaved, and asked about when
    // something is (see fileChangedElsewhere).
    const std::string &filePath() const { return filePath_; }
    // The level differs from what was last opened or saved, and the map holds an entry.
    bool isUnsaved() const { return history_.isUnsaved(); }
    // An action is under way; every entry point refuses until it has ended.
    bool isBusy() const { return busy_; }

    // The level's problems as it stands after the latest action, errors first.
    const std::vector<LevelProblem> &problems() const { return problems_.problems(); }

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
    // The history list: the level as it stood just after step `position` (0: before the oldest).
    bool jumpTo(std::size_t position);

    // --- The map and the selection ----------------------------------------------------------

    // The selected entries; changed only through the actions below, which keep it as the
    // designer expects: a new or pasted entry, Next and Prev, Undo and Redo select what they
    // made current or changed.
    const EntrySelection &selection() const { return selection_; }
    void addSelectionObserver(SelectionObserver *observer) { selection_.addObserver(observer); }
    void removeSelectionObserver(SelectionObserver *observer)
    {
        selection_.removeObserver(observer);
    }

    enum class SelectionGesture
    {
        Only,   // a plain click: this entry alone
        Toggle, // Ctrl: in or out
        Add     // Shift: in
    };
    // A button released on the map, not over a marker, at x, y: the left button places (one
    // step, the new entry the selection alone), the others switch the palette.
    bool releaseOnMap(MouseButton button, float x, float y);
    // A left click on a marker: it becomes current when it is selected by the click.
    bool clickMarker(int entry, SelectionGesture gesture);
    // The end of a drag: `dragged`'s top-left corner goes to left, top and every other selected
    // marker moves with it, clamped as a group; one step. A marker that is not selected is
    // selected alone first.
    bool dropMarker(int dragged, float left, float top);
    // The arrow keys: the selected markers move by `offset`, clamped as a group; presses on the
    // same selection with nothing in between are one step.
    bool nudgeSelection(MapOffset offset);
    // A selection rectangle's markers: these alone, or added to the selection.
    bool selectEntries(const std::vector<int> &entries, bool add);
    bool selectAll();
    bool clearSelection();
    // "--> Next" and "<-- Prev" (and Tab on the map): the new current entry is the selection alone.
    bool next();
    bool prev();

    // --- Edit commands -----------------------------------------------------------------------

    // Edit > Delete Entry: the selected entries when two or more are (the Player's kept), the
    // current entry otherwise. canDelete says whether it would delete anything.
    bool canDelete() const;
    bool deleteEntries();
    bool canCopy() const;
    bool canPaste() const;
    // Edit > Copy: the bytes Save would write for the selected entries; nothing when none is.
    std::optional<std::string> copySelection();
    // Edit > Cut: Copy, then the copied entries deleted (the Player's kept), one step.
    std::optional<std::string> cutSelection();
    // Edit > Paste of `text` as one step; the pasted entries become the selection.
    bool paste(std::string_view text);
    // Edit > Duplicate: Copy and Paste in one step, without the clipboard.
    bool duplicateSelection();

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
    // A level of the folder in place of this one, as File > New followed by File > Open of
    // `path` would, as one step (whatever the map holds). Unsaved work is first asked about as
    // closing asks; Cancel, or a Save that wrote nothing, keeps everything, and so does a file
    // Open refuses. True when the level was loaded.
    bool openInPlace(const std::string &path, FileDialogPort &dialogs, QuestionPort &questions);
    // The editor renamed the level's file to `path`: the level, its history and its unsaved
    // work stay as they are, only the file's name changes.
    void followRename(const std::string &path);

    // --- Recovery ----------------------------------------------------------------------------

    // While the level is unsaved its recovery file is kept current (at most a second behind);
    // it goes when the level is no longer unsaved, and every one this editor kept goes when the
    // document ends, unless keepRecoveryForNextStart() or abandonRecovery() came first.
    const std::string &recoveryFolder() const { return recovery_.folder(); }
    // The recovery file of the level as it stands; empty while there is none.
    std::string recoveryFilePath() const { return recovery_.filePath(); }
    // Puts back a level found in a recovery file as this document's starting point: its entries
    // exactly as they were (no rule runs, no message), unsaved, with its file as the level's
    // file, and no step to take back; `slot` (that recovery file) becomes this level's own.
    // Only for a document no action has touched yet; false otherwise.
    bool restoreRecovered(const RecoveredLevel &recovered, RecoverySlot slot);
    // The editor is being ended from outside (a signal, a logout): every recovery file is
    // brought up to date now and kept for the next start.
    void keepRecoveryForNextStart();
    // What a crash leaves: writes under way finish, nothing more is written, the files stay.
    void abandonRecovery();

    // While the level's unsaved work cannot be written to its recovery file (a full disk, a
    // recovery folder removed or read-only): "Unsaved work is not being kept safe: REASON", the
    // system's reason; empty otherwise, and again once a write succeeds (a save alone does not
    // mend the folder).
    // The first time in a run of failures it is shown in a message box too, once no action is
    // under way; a failure after a write that succeeded is shown again.
    const std::string &recoveryTrouble() const { return recoveryTrouble_; }

    // Another program's change to the level's file has been seen, or is about to be reported,
    // and has not yet been dealt with.
    bool hasPendingFileChange() const;
    // Hands over the level as it stands if a change is still waiting to be, then waits until
    // every recovery write handed over is done; false when `timeout` passed first.
    bool waitForRecoveryWrites(std::chrono::milliseconds timeout);

    // How long a change waits before the level goes to the recovery file's writer: a run of
    // typing hands over a copy of its texts a few times a second, not at every keystroke. The
    // writer itself writes at most every RecoveryWriter::kDefaultSpacing, so the file is less
    // than a second behind the level.
    static constexpr int kRecoveryHandOverMilliseconds = 200;

signals:
    void filePathChanged();
    void problemsChanged();
    // A successful Open or Save of `path`, the same file again too.
    void fileOpenedOrSaved(const std::string &path);
    // The level's file was renamed by the editor itself (the Levels panel renumbering).
    void fileRenamed(const std::string &from, const std::string &to);
    void unsavedChanged(bool unsaved);
    // recoveryTrouble() has changed.
    void recoveryTroubleChanged();

private:
    // Marks the document busy for the length of one action; refuses when it already is.
    class ActionScope;

    void historyChanged() override;
    bool stepThroughHistory(void (LevelHistory::*step)());
    void actionEnded();
    bool saveNow(FileDialogPort &dialogs);
    // The closing question, inside an action: true when the work may go.
    bool mayDropWork(FileDialogPort &dialogs, QuestionPort &questions);
    // Asks before Save replaces `path`; false when the user cancels.
    bool mayReplace(const std::string &path);
    bool isLevelFile(const std::string &path) const;
    bool openAsStep(const std::function<std::optional<std::string>()> &open);
    // Runs a New or Open step, whose level's file `file` gives: unsaved work it replaces keeps
    // its recovery file for the next start.
    bool fileStep(std::string_view label, const std::function<bool()> &step,
                  const std::function<std::string()> &file);
    // The level as it now stands has `path` as its file (at this position of the history).
    void setLevelFile(const std::string &path);
    void setFilePath(std::string path);
    void rememberIdentity(const std::string &path);
    std::optional<FileIdentity> knownIdentity(const std::string &path) const;
    void updateRecovery(LevelRecovery::Retry retry = LevelRecovery::Retry::WhenDue);
    // The recovery's health has changed (reported from the writer's thread, read here on the
    // document's).
    void recoveryHealthReported();
    // The message box for a new run of recovery failures, unless an action is under way.
    void tellRecoveryTrouble();
    // The watcher's reports, dealt with once no action is under way.
    void fileChangedElsewhere();
    void reloadLevelFile();
    std::optional<std::string> renamedWithinFolder(const std::string &path) const;
    // Selects what the latest step, Undo or Redo changed.
    void selectChangedEntries();
    std::string moveLabel(const std::vector<int> &entries) const;
    bool pasteAsStep(std::string_view label, std::string_view text);

    Level level_;
    LevelHistory history_;
    EntrySelection selection_;
    ProblemTracker problems_; // brought up to date as each action ends
    std::string filePath_;
    std::optional<std::string> recoveryLevelPath_; // filePath_ as an absolute path
    // The level's file at each position of the history (LevelHistory::positionId).
    std::map<std::uint64_t, std::string> filesByPosition_;
    // Each file as this editor last read or wrote it; nothing where no file was there.
    std::map<std::string, std::optional<FileIdentity>> knownIdentities_;
    FileWatcher watcher_;
    bool fileChangePending_ = false; // seen while an action ran
    LevelRecovery recovery_;
    bool recoveryHeld_ = false;    // a New or Open step decides about the recovery file at its end
    bool recoveryUnsaved_ = false; // what the recovery was last told
    // A change waits for the hand-over, or for a folder that refused the file to be asked again.
    QTimer recoveryDue_;
    std::string recoveryTrouble_;
    std::uint64_t recoveryFailureRuns_ = 0; // as the recovery's health last said
    std::uint64_t recoveryRunsTold_ = 0;    // the run the last message box was shown for
    QuestionPort *questions_ = nullptr;
    bool busy_ = false;
    bool unsavedShown_ = false; // what unsavedChanged last said
};

} // namespace grhw
