/*
 * Runs the user's actions on one level: an action opens an ActionScope, which refuses it while
 * another is under way, and changes the level through the history. The history's position drives
 * the rest, as historyChanged finds the file that belongs to it, moves the watch there and tells
 * the recovery about unsaved work. File identities remembered at opening and saving tell this
 * editor's own writes from those of other programs. A changed file or recovery trouble reported
 * during an action waits for actionEnded, which takes it up from the event loop.
 */
#include "document/level_document.h"
#include "levels/message_text.h"

#include "files/absolute_path.h"
#include "files/recovery_folder.h"
#include "levels/entry_clipboard.h"
#include "levels/level_commands.h"
#include "model/entry_deletion.h"
#include "model/entry_paste.h"
#include "model/level_loading.h"
#include "model/menu_commands.h"
#include "model/navigation.h"
#include "model/numbers.h"
#include "model/ports.h"

#include <QTimer>

#include <filesystem>
#include <system_error>
#include <utility>

namespace grhw {

// Marks the document busy for the length of one action. An action can show a box, whose event loop
// may start another action; that one finds busy_ set and is not entered. Only the scope that was
// entered clears busy_ and calls actionEnded, so a refused one leaves the outer action
// undisturbed.
class LevelDocument::ActionScope
{
public:
    // entered_ takes its value from busy_ before the body sets it; the other way round no scope
    // would ever be entered.
    explicit ActionScope(LevelDocument &document) : document_(document), entered_(!document.busy_)
    {
        document_.busy_ = true;
    }
    ~ActionScope()
    {
        if (entered_) {
            document_.busy_ = false;
            document_.actionEnded();
        }
    }
    ActionScope(const ActionScope &) = delete;
    ActionScope &operator=(const ActionScope &) = delete;

    // False when another action was already under way: this one must not run.
    bool entered() const { return entered_; }

private:
    LevelDocument &document_;
    bool entered_;
};

namespace messages {
inline constexpr std::string_view kChangedElsewhere =
    "The level file PATH has been changed by another program. Reload it and lose the changes "
    "made here?";
inline constexpr std::string_view kReplaceExisting = "PATH already exists. Replace it?";
inline constexpr std::string_view kReplaceChanged =
    "PATH has been changed by another program since it was opened here. Replace it with this "
    "level?";
inline constexpr std::string_view kWorkNotKept = "Unsaved work is not being kept safe: ";
} // namespace messages

namespace {

// `text` must contain PATH: without it find gives npos and replace throws std::out_of_range. It is
// searched once, before the path goes in, so a path that itself contains PATH stays whole.
std::string withPath(std::string_view text, const std::string &path)
{
    std::string filled(text);
    filled.replace(filled.find("PATH"), 4, inQuotes(path));
    return filled;
}

} // namespace

LevelDocument::LevelDocument(MessagePort &messages, QObject *parent)
    : LevelDocument(messages, recoveryFolderPath(), parent)
{
}

LevelDocument::LevelDocument(MessagePort &messages, std::string recoveryFolder, QObject *parent)
    : QObject(parent), level_(messages), history_(level_),
      problems_(level_, [this] { emit problemsChanged(); }),
      recovery_(std::move(recoveryFolder), [this] {
          // Any thread: the document reads the health on its own.
          QMetaObject::invokeMethod(
              this, [this] { recoveryHealthReported(); }, Qt::QueuedConnection);
      })
{
    // historyChanged gives a position its file only when the history arrives there, so the
    // starting one is entered here. Otherwise Undo from an opened file back to the start would
    // find no entry and give the start the opened file's name.
    filesByPosition_[history_.positionId()] = filePath_;
    recoveryDue_.setSingleShot(true);
    connect(&recoveryDue_, &QTimer::timeout, this, [this] {
        // While the recovery is held, fileStep or restoreRecovered is at work and calls
        // updateRecovery itself at its end.
        if (!recoveryHeld_) {
            updateRecovery();
        }
    });
    history_.addObserver(this);
    connect(&watcher_, &FileWatcher::changed, this, &LevelDocument::fileChangedElsewhere);
    connect(&watcher_, &FileWatcher::removed, this, &LevelDocument::fileChangedElsewhere);
}

void LevelDocument::actionEnded()
{
    problems_.update();
    if (fileChangePending_) {
        // After the action has wholly returned, not inside what called it.
        QTimer::singleShot(0, this, &LevelDocument::fileChangedElsewhere);
    }
    // The two counts differ only while the latest run of failures has not been told, so the box
    // does not come back after every action.
    if (!recoveryTrouble_.empty() && recoveryFailureRuns_ != recoveryRunsTold_) {
        QTimer::singleShot(0, this, &LevelDocument::tellRecoveryTrouble);
    }
}

LevelDocument::~LevelDocument()
{
    // Taken off before the members are destroyed, so the history cannot call a document that is
    // half gone.
    history_.removeObserver(this);
}

// False means only that another action was under way. An action that ran without changing anything
// still gives true, as with the other actions that go through a scope like this.
bool LevelDocument::perform(std::string_view label, const Action &action)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.recordStep(label, [&] { action(level_); });
    return true;
}

bool LevelDocument::editField(int entry, Field field, const std::string &text)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.editField(entry, field, text);
    return true;
}

// For clicks and selections, which are not recorded as a step here. Ending the edit run keeps a
// later edit from being joined to one made before the click. An empty `action` does just that and
// no more.
bool LevelDocument::interact(const Action &action)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.endEditRun();
    if (action) {
        action(level_);
    }
    return true;
}

bool LevelDocument::undo()
{
    return stepThroughHistory(&LevelHistory::undo);
}

bool LevelDocument::redo()
{
    return stepThroughHistory(&LevelHistory::redo);
}

// Undo or Redo, selecting what the step changed when there was one to take.
bool LevelDocument::stepThroughHistory(void (LevelHistory::*step)())
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    // Comparing the counts shows whether a step was taken: at either end of the history they stay
    // equal, and the selection is then left alone.
    const auto counts = [this] { return std::pair(history_.undoCount(), history_.redoCount()); };
    const auto before = counts();
    (history_.*step)();
    if (counts() != before) {
        selectChangedEntries();
    }
    return true;
}

bool LevelDocument::jumpTo(std::size_t position)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.jumpTo(position);
    return true;
}

void LevelDocument::selectChangedEntries()
{
    selection_.select(level_, history_.lastChangedEntries());
}

// --- The map and the selection ---------------------------------------------------------------

bool LevelDocument::releaseOnMap(MouseButton button, float x, float y)
{
    const auto release = [&](Level &level) { mapMouseUp(level, button, x, y); };
    if (button != MouseButton::Left) {
        return interact(release);
    }
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    // The label is made before recordStep runs the release, so it is read from the level as it
    // stood before the click changed it.
    if (history_.recordStep(stepLabels::placement(level_), [&] { release(level_); })) {
        selectChangedEntries();
    }
    return true;
}

bool LevelDocument::clickMarker(int entry, SelectionGesture gesture)
{
    return interact([&](Level &level) {
        switch (gesture) {
        case SelectionGesture::Only:
            selection_.selectOnly(level, entry);
            break;
        case SelectionGesture::Toggle:
            selection_.toggle(level, entry);
            break;
        case SelectionGesture::Add:
            selection_.add(level, {entry});
            break;
        }
        // Toggle may just have taken the entry out of the selection; it is then not clicked as
        // well.
        if (selection_.contains(level, entry)) {
            markerClick(level, entry);
        }
    });
}

std::string LevelDocument::moveLabel(const std::vector<int> &entries) const
{
    return entries.size() == 1 ? stepLabels::drag(level_, entries.front()) : "Move Entries";
}

bool LevelDocument::dropMarker(int dragged, float left, float top)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.endEditRun();
    // Dragging a marker outside the selection makes it the whole selection, so entries selected
    // elsewhere stay where they are. Dragging one of several selected takes them all along.
    if (!selection_.contains(level_, dragged)) {
        selection_.selectOnly(level_, dragged);
    }
    const std::vector<int> moved = selection_.entries(level_);
    const Marker *marker = level_.marker(dragged);
    // Without a marker there is nothing to move, yet the action did run, hence true.
    if (marker == nullptr) {
        return true;
    }
    if (moved.size() == 1) {
        history_.recordStep(moveLabel(moved),
                            [&] { ::grhw::dropMarker(level_, dragged, left, top); });
        return true;
    }
    // A marker at (100, 50) dropped at (130, 40) gives the offset (30, -10), which is then handed
    // over for all the selected entries.
    const MapOffset offset{left - marker->left, top - marker->top};
    history_.recordStep(moveLabel(moved), [&] { moveMarkers(level_, moved, offset, dragged); });
    return true;
}

bool LevelDocument::nudgeSelection(MapOffset offset)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    const std::vector<int> moved = selection_.entries(level_);
    if (moved.empty()) {
        return true;
    }
    // The run is that of these entries: a press on another selection is a step of its own.
    std::string key = "nudge";
    // Entries with the ids 4 and 9 give the key "nudge 4 9", so repeated presses on the same
    // selection carry the same key.
    for (const int entry : moved) {
        key += " " + std::to_string(level_.entryId(entry));
    }
    history_.continueRun(moveLabel(moved), key, [&] { moveMarkers(level_, moved, offset, 0); });
    return true;
}

bool LevelDocument::selectEntries(const std::vector<int> &entries, bool add)
{
    return interact([&](Level &level) {
        if (add) {
            selection_.add(level, entries);
        } else {
            selection_.select(level, entries);
        }
    });
}

bool LevelDocument::selectAll()
{
    return interact(
        [this](Level &level) { selection_.select(level, entriesWithShownMarkers(level)); });
}

bool LevelDocument::clearSelection()
{
    return interact([this](Level &) { selection_.clear(); });
}

bool LevelDocument::next()
{
    return interact([this](Level &level) {
        // The number is read after the click has moved on, so the selection lands on the entry
        // that is current now; prev does the same.
        nextClick(level);
        selection_.selectOnly(level, currentEntryNumber(level));
    });
}

bool LevelDocument::prev()
{
    return interact([this](Level &level) {
        prevClick(level);
        selection_.selectOnly(level, currentEntryNumber(level));
    });
}

// --- Edit commands ---------------------------------------------------------------------------

bool LevelDocument::canDelete() const
{
    const std::vector<int> selected = selection_.entries(level_);
    // The same split as in deleteEntries, so that the command is offered for what it would act on:
    // two or more selected entries count as a group, otherwise the current entry counts.
    if (selected.size() >= 2) {
        return hasDeletableEntry(level_, selected);
    }
    return canDeleteCurrentEntry(level_);
}

bool LevelDocument::deleteEntries()
{
    const std::vector<int> selected = selection_.entries(level_);
    if (selected.size() < 2) {
        return perform(stepLabels::kDeleteEntry, deleteCurrentEntry);
    }
    return perform("Delete Entries", [&](Level &level) { ::grhw::deleteEntries(level, selected); });
}

bool LevelDocument::canCopy() const
{
    return !selection_.isEmpty(level_);
}

bool LevelDocument::canPaste() const
{
    return canPasteEntries(level_);
}

// Gives nothing both when another action is under way and when no entry is selected.
std::optional<std::string> LevelDocument::copySelection()
{
    std::optional<std::string> copied;
    interact([&](Level &level) {
        if (canCopy()) {
            copied = copiedEntriesText(level, selection_.entries(level));
        }
    });
    return copied;
}

// The entries are listed before the step and the selection is cleared only after it, so a refused
// cut leaves level and selection as they were. Within the step the text is made first, while the
// entries are still there.
std::optional<std::string> LevelDocument::cutSelection()
{
    const std::vector<int> selected = selection_.entries(level_);
    if (selected.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> copied;
    const bool performed = perform("Cut", [&](Level &level) {
        copied = copiedEntriesText(level, selected);
        ::grhw::deleteEntries(level, selected);
    });
    if (!performed) {
        return std::nullopt;
    }
    selection_.clear();
    return copied;
}

bool LevelDocument::pasteAsStep(std::string_view label, std::string_view text)
{
    // Selected before the views are told of the new markers, which they then make selected:
    // drawn once as they end up, not plain and at once again. (A message the paste shows tells
    // them of the markers first.)
    return perform(label, [&](Level &level) {
        const Level::ChangeBatch batch(level);
        const PastedEntries pasted = pasteEntriesText(level, text);
        if (!pasted.entries.empty()) {
            selection_.select(level, pasted.entries);
        }
    });
}

bool LevelDocument::paste(std::string_view text)
{
    return pasteAsStep("Paste", text);
}

bool LevelDocument::duplicateSelection()
{
    // Checked here although pasteAsStep opens a scope, because the entries are copied from the
    // level before that scope exists.
    if (isBusy() || !canCopy()) {
        return false;
    }
    return pasteAsStep("Duplicate", copiedEntriesText(level_, selection_.entries(level_)));
}

// The common course of New, Open and opening in place. `step` changes the level inside a history
// step; only if it gives true does `file` run, and its path is tied to the position now reached.
// The history reports to historyChanged along the way, when level, path and saved mark do not yet
// agree, so the recovery is held until the end and then told once.
bool LevelDocument::fileStep(std::string_view label, const std::function<bool()> &step,
                             const std::function<std::string()> &file)
{
    // Asked before the step, as it concerns the level about to be replaced.
    const bool wasUnsaved = history_.isUnsaved();
    bool done = false;
    recoveryHeld_ = true;
    const bool recorded = history_.recordStep(label, [&] { done = step(); });
    if (done) {
        // Only when unsaved work was really replaced by a recorded step, and before updateRecovery
        // below speaks for the new level.
        if (recorded && wasUnsaved) {
            recovery_.retire();
        }
        setLevelFile(file());
    }
    recoveryHeld_ = false;
    updateRecovery();
    return done;
}

bool LevelDocument::newLevel()
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    // The empty path makes setFilePath stop the watch and leaves the recovery without a level
    // path, since a new level has no file.
    fileStep(
        stepLabels::kNew,
        [this] {
            grhw::newLevel(level_);
            return true;
        },
        [] { return std::string(); });
    return true;
}

bool LevelDocument::save(FileDialogPort &dialogs)
{
    const ActionScope scope(*this);
    return scope.entered() && saveNow(dialogs);
}

// The caller must hold the ActionScope, as save, mayClose and openInPlace do; a scope opened here
// would be refused.
bool LevelDocument::saveNow(FileDialogPort &dialogs)
{
    history_.endEditRun();
    SaveChoices choices;
    choices.mayWrite = [this](const std::string &path) { return mayReplace(path); };
    choices.backupFolder = recovery_.folder();
    const std::optional<std::string> written = saveLevel(level_, dialogs, choices);
    if (!written) {
        return false;
    }
    // The identity is taken after the write and before setLevelFile, which passes it to the watch
    // when the path is new. When the path is the same, setFilePath returns early and the watch
    // still has the old identity, so noteOwnWrite must supply the new one or this save would be
    // reported as another program's change.
    rememberIdentity(*written);
    setLevelFile(*written);
    watcher_.noteOwnWrite(knownIdentity(*written));
    history_.markSaved();
    emit fileOpenedOrSaved(*written);
    return true;
}

bool LevelDocument::isLevelFile(const std::string &path) const
{
    if (filePath_.empty()) {
        return false;
    }
    // Comparing the texts works even when no file is there. After that, equivalent recognizes the
    // same file under another name, such as a link; with the error code given, a missing file
    // results in false and not in an exception.
    if (absolutePath(path) == absolutePath(filePath_)) {
        return true;
    }
    std::error_code error;
    return std::filesystem::equivalent(path, filePath_, error);
}

// Decides for Save whether `path` may be written, since Qt's save dialog is told not to ask. The
// user is asked about an existing file that is not the level's own, and about the level's own when
// its identity is no longer the one known. Without a QuestionPort the write goes ahead unasked.
bool LevelDocument::mayReplace(const std::string &path)
{
    // Only a file is replaced: Save refuses anything else there, and says why.
    std::error_code error;
    const std::optional<FileIdentity> now = fileIdentityOf(path);
    if (!now || questions_ == nullptr || !std::filesystem::is_regular_file(path, error)) {
        return true;
    }
    std::string question;
    if (!isLevelFile(path)) {
        question = withPath(messages::kReplaceExisting, path);
    } else if (now != knownIdentity(filePath_)) {
        question = withPath(messages::kReplaceChanged, path);
    } else {
        return true;
    }
    return questions_->ask(question, {Answer::Replace, Answer::Cancel}) == Answer::Replace;
}

bool LevelDocument::openAsStep(const std::function<std::optional<std::string>()> &open)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    std::optional<std::string> opened;
    const bool done = fileStep(
        stepLabels::kOpen,
        [&] {
            opened = open();
            return opened.has_value();
        },
        [&] {
            // Runs after the step is recorded, so the saved mark falls on the new position and not
            // on the one left behind. The identity is renewed here because setFilePath looks at a
            // file only when its path is not known yet.
            history_.markSaved();
            rememberIdentity(*opened);
            return *opened;
        });
    if (done) {
        emit fileOpenedOrSaved(*opened);
    }
    return done;
}

bool LevelDocument::open(FileDialogPort &dialogs)
{
    return openAsStep([&] { return openLevel(level_, dialogs); });
}

bool LevelDocument::openFile(const std::string &path)
{
    return openAsStep([&]() -> std::optional<std::string> {
        if (!openLevelFile(level_, path)) {
            return std::nullopt;
        }
        return path;
    });
}

RecentOpenResult LevelDocument::openRecentFile(const std::string &path)
{
    // Stays Refused when another action is under way and the function below never runs.
    RecentOpenResult result = RecentOpenResult::Refused;
    openAsStep([&]() -> std::optional<std::string> {
        result = openRecentLevelFile(level_, path);
        if (result != RecentOpenResult::Opened) {
            return std::nullopt;
        }
        return path;
    });
    return result;
}

bool LevelDocument::mayClose(FileDialogPort &dialogs, QuestionPort &questions)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    return mayDropWork(dialogs, questions);
}

// Runs under the scope of mayClose or openInPlace. Choosing Save lets the work go only if the file
// was written: a save that wrote nothing gives false, and the level stays open.
bool LevelDocument::mayDropWork(FileDialogPort &dialogs, QuestionPort &questions)
{
    history_.endEditRun();
    if (!history_.isUnsaved()) {
        return true;
    }
    switch (questions.ask(std::string(messages::kSaveBeforeClosing),
                          {Answer::Save, Answer::Discard, Answer::Cancel})) {
    case Answer::Save:
        return saveNow(dialogs);
    case Answer::Discard:
        return true;
    default:
        return false;
    }
}

bool LevelDocument::openInPlace(const std::string &path, FileDialogPort &dialogs,
                                QuestionPort &questions)
{
    // One scope covers the question and the opening, so no other action can change the level
    // between the answer and its replacement. If the scope is refused, no question is asked.
    const ActionScope scope(*this);
    if (!scope.entered() || !mayDropWork(dialogs, questions)) {
        return false;
    }
    const bool done = fileStep(
        stepLabels::kOpen, [&] { return openLevelFileInPlace(level_, path); },
        [&] {
            history_.markSaved();
            rememberIdentity(path);
            return path;
        });
    if (done) {
        emit fileOpenedOrSaved(path);
    }
    return done;
}

// The level's file has a new name: every position of the history that had the old one takes
// the new, and so do the identity known for it, the recovery file and the watch.
void LevelDocument::followRename(const std::string &path)
{
    // A copy, because setFilePath overwrites filePath_ while the old name is still needed for the
    // signal.
    const std::string old = filePath_;
    if (old.empty() || old == path) {
        return;
    }
    for (auto &[position, file] : filesByPosition_) {
        if (file == old) {
            file = path;
        }
    }
    // Carried over before setFilePath, which would otherwise look at the file anew and so miss a
    // change made since the rename.
    if (const auto known = knownIdentities_.find(old); known != knownIdentities_.end()) {
        knownIdentities_[path] = known->second;
    }
    setFilePath(path);
    updateRecovery();
    emit fileRenamed(old, path);
}

// Ties the path to the present position as well as making it current. setFilePath alone serves
// where the positions already have their file, after Undo, Redo or a rename.
void LevelDocument::setLevelFile(const std::string &path)
{
    filesByPosition_[history_.positionId()] = path;
    setFilePath(path);
}

void LevelDocument::setFilePath(std::string path)
{
    if (path == filePath_) {
        return;
    }
    filePath_ = std::move(path);
    // Whatever the current folder of the editor that restores it.
    recoveryLevelPath_ =
        filePath_.empty() ? std::nullopt : std::optional<std::string>(absolutePath(filePath_));
    if (filePath_.empty()) {
        watcher_.stop();
    } else {
        // A known path keeps its identity. When Undo brings back an earlier file that another
        // program has changed meanwhile, the difference is still there for mayReplace to find
        // before a Save.
        if (!knownIdentities_.contains(filePath_)) {
            rememberIdentity(filePath_);
        }
        watcher_.watch(filePath_, knownIdentity(filePath_));
    }
    emit filePathChanged();
}

void LevelDocument::rememberIdentity(const std::string &path)
{
    knownIdentities_[path] = fileIdentityOf(path);
}

// No identity stands for two cases: a path never looked at, and one where no file was found.
std::optional<FileIdentity> LevelDocument::knownIdentity(const std::string &path) const
{
    const auto known = knownIdentities_.find(path);
    return known == knownIdentities_.end() ? std::nullopt : known->second;
}

// Hands the level over now in place of any hand-over still waiting, so the timer is stopped first
// and started again only if the recovery names a time to wait. recoveryUnsaved_ keeps the state
// last told, against which historyChanged detects a turn from saved to unsaved or back.
void LevelDocument::updateRecovery(LevelRecovery::Retry retry)
{
    recoveryDue_.stop();
    recoveryUnsaved_ = history_.isUnsaved();
    if (const std::optional<std::chrono::milliseconds> wait =
            recovery_.levelChanged(level_, recoveryUnsaved_, recoveryLevelPath_, retry)) {
        // The folder refused the file a moment ago: the level is handed over when it is asked
        // again, edited meanwhile or not.
        recoveryDue_.start(*wait);
    }
}

bool LevelDocument::waitForRecoveryWrites(std::chrono::milliseconds timeout)
{
    // What the timer still puts off has not reached the recovery, so waiting alone would miss the
    // latest edits.
    if (recoveryDue_.isActive()) {
        updateRecovery(LevelRecovery::Retry::Now);
    }
    return recovery_.waitUntilIdle(timeout);
}

void LevelDocument::historyChanged()
{
    // A new step's level has the file of the level it was made from; Undo and Redo bring back
    // the file of the level they bring back.
    const auto [file, added] = filesByPosition_.try_emplace(history_.positionId(), filePath_);
    if (!added) {
        setFilePath(file->second);
    }
    if (!recoveryHeld_) {
        // Becoming unsaved or saved tells the recovery at once: the first write, or the file's
        // removal, is not put off.
        if (history_.isUnsaved() != recoveryUnsaved_) {
            updateRecovery();
        } else if (recoveryUnsaved_ && !recoveryDue_.isActive()) {
            // A running timer is not restarted: steady editing would otherwise push the hand-over
            // back with every step.
            recoveryDue_.start(kRecoveryHandOverMilliseconds);
        }
    }
    const bool unsaved = history_.isUnsaved();
    if (unsaved != unsavedShown_) {
        // Set before the signal, so that a slot which leads back here does not send it a second
        // time.
        unsavedShown_ = unsaved;
        emit unsavedChanged(unsaved);
    }
}

// --- The level's file changed elsewhere ------------------------------------------------------

bool LevelDocument::hasPendingFileChange() const
{
    return fileChangePending_ || watcher_.isWaitingForQuiet();
}

// Called by both signals of the watcher and, for a report that came during an action, by
// actionEnded. It relies on a fresh look at the file and not on which signal came: the known
// identity means nothing to do, a missing file means a rename or a loss, and any other identity
// leads to a reload.
void LevelDocument::fileChangedElsewhere()
{
    if (busy_) {
        fileChangePending_ = true;
        return;
    }
    fileChangePending_ = false;
    const ActionScope scope(*this);
    if (filePath_.empty()) {
        return;
    }
    history_.endEditRun();
    const std::optional<FileIdentity> now = fileIdentityOf(filePath_);
    if (now == knownIdentity(filePath_)) {
        return; // back as this editor last saw it
    }
    if (!now) {
        // Renamed by another program, within its folder: the same file under another name.
        if (const std::optional<std::string> renamed = renamedWithinFolder(filePath_)) {
            followRename(*renamed);
            return;
        }
        // Nothing to read; the level is now kept nowhere but here.
        history_.markUnsaved();
        return;
    }
    // A saved level is reloaded without asking. Unsaved work is given up only on the answer
    // Reload, and kept when there is no QuestionPort. The known identity then stays the old one,
    // so mayReplace asks before a later Save writes over the other program's file.
    if (history_.isUnsaved() &&
        (questions_ == nullptr ||
         questions_->ask(withPath(messages::kChangedElsewhere, filePath_),
                         {Answer::Reload, Answer::Ignore}) != Answer::Reload)) {
        return;
    }
    reloadLevelFile();
}

// The name in `path`'s folder of the file this editor knew as `path` (the same device and inode,
// unchanged since), when another program renamed it there.
std::optional<std::string> LevelDocument::renamedWithinFolder(const std::string &path) const
{
    const std::optional<FileIdentity> known = knownIdentity(path);
    // Without this, a candidate whose identity cannot be had would compare equal, both being
    // empty.
    if (!known) {
        return std::nullopt;
    }
    const std::filesystem::path file(path);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folderOf(path), error), end; !error && it != end;
         it.increment(error)) {
        // Joined to the parent as `path` spells it, so that a relative path stays relative:
        // "maps/a" renamed to b is found as "maps/b".
        const std::string candidate = (file.parent_path() / it->path().filename()).string();
        const std::optional<FileIdentity> identity = fileIdentityOf(candidate);
        // A rename keeps the size and modification time; a file system may hand a removed
        // file's inode to a new file at once, which then differs in those.
        if (identity == known) {
            return candidate;
        }
    }
    return std::nullopt;
}

void LevelDocument::reloadLevelFile()
{
    const std::string path = filePath_;
    // Taken before the file is read. If it is written again during the read, the next look finds a
    // different identity and reloads; one taken afterwards would hide that write.
    const std::optional<FileIdentity> identity = fileIdentityOf(path);
    const int current = currentEntryNumber(level_);
    const FieldGroup *group = level_.fieldGroup(current);
    const bool currentShown = group != nullptr && group->shown;
    bool loaded = false;
    history_.recordStep(stepLabels::kReload, [&] {
        loaded = openLevelFileInPlace(level_, path);
        // Goes back to the entry that was current, with its fields shown or hidden as before, and
        // hides those of entry 1. If entry 5 was current and the file now has no field group 5,
        // the level stays as it was loaded.
        if (loaded && current > 1 && level_.hasFieldGroup(current)) {
            level_.setCounter(Counter::CurrentEntry, current);
            level_.setFieldGroupShown(1, false);
            level_.setFieldGroupShown(current, currentShown);
        }
    });
    if (!loaded) {
        history_.markUnsaved(); // the file no longer holds the level shown here
        return;
    }
    knownIdentities_[path] = identity;
    selection_.selectOnly(level_, currentEntryNumber(level_));
    // Outside the step, so the mark belongs to the reloaded level's position and not to the one
    // before it.
    history_.markSaved();
}

// --- Recovery --------------------------------------------------------------------------------

bool LevelDocument::restoreRecovered(const RecoveredLevel &recovered, RecoverySlot slot)
{
    const ActionScope scope(*this);
    // Only a document without history or entries takes a recovered level: it is put back outside
    // any history step, so Undo could not return what it replaced.
    if (!scope.entered() || history_.undoCount() != 0 || history_.redoCount() != 0 ||
        mapHoldsAnEntry(level_)) {
        return false;
    }
    // Held until the level, its slot, its path and the unsaved mark are all in place. A hand-over
    // prompted by historyChanged in between could pair the level with the wrong path.
    recoveryHeld_ = true;
    putBackLevel(level_, recovered.entries, recovered.playerPlaced);
    recovery_.adopt(std::move(slot));
    setLevelFile(recovered.levelPath.value_or(std::string()));
    history_.markUnsaved();
    recoveryHeld_ = false;
    updateRecovery();
    return true;
}

void LevelDocument::keepRecoveryForNextStart()
{
    history_.endEditRun();
    // The latest edits go over first, even if the folder refused a moment ago and the timer was
    // still waiting, so that they are part of what is kept.
    updateRecovery(LevelRecovery::Retry::Now);
    recovery_.keepForNextStart();
}

void LevelDocument::recoveryHealthReported()
{
    const RecoveryHealth health = recovery_.health();
    std::string trouble;
    if (health.failure) {
        trouble = std::string(messages::kWorkNotKept) + health.failure->reason;
    }
    recoveryFailureRuns_ = health.failureRuns;
    // The signal follows the text, the box follows the count of runs: a new run of failures with
    // the same reason sends no signal but is still told.
    if (trouble != recoveryTrouble_) {
        recoveryTrouble_ = std::move(trouble);
        emit recoveryTroubleChanged();
    }
    tellRecoveryTrouble();
}

// A box of its own, as an action: nothing else starts while it is shown, and a box shown by an
// action under way is not interrupted (actionEnded comes back here).
void LevelDocument::tellRecoveryTrouble()
{
    if (busy_ || recoveryTrouble_.empty() || recoveryFailureRuns_ == recoveryRunsTold_) {
        return;
    }
    const ActionScope scope(*this);
    // Noted before the box opens. A new run of failures reported while it is shown then still
    // differs from this count, and actionEnded has it told next; noted afterwards, a changed count
    // could pass as told.
    recoveryRunsTold_ = recoveryFailureRuns_;
    const std::string text = recoveryTrouble_; // a report during the box may change it
    level_.showMessage(text);
}

void LevelDocument::abandonRecovery()
{
    recoveryDue_.stop(); // a change not yet handed over dies with the editor
    recovery_.abandon();
}

} // namespace grhw
