#include "level_document.h"

#include "levelfile/entry_clipboard.h"
#include "levelfile/level_commands.h"
#include "model/entry_deletion.h"
#include "model/entry_paste.h"
#include "model/menu_commands.h"
#include "model/navigation.h"
#include "model/ports.h"

#include <utility>

namespace grhw {

class LevelDocument::ActionScope
{
public:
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

LevelDocument::LevelDocument(MessagePort &messages, QObject *parent)
    : QObject(parent), level_(messages), history_(level_),
      problems_(level_, [this] { emit problemsChanged(); })
{
    history_.addObserver(this);
}

void LevelDocument::actionEnded()
{
    problems_.update();
}

LevelDocument::~LevelDocument()
{
    history_.removeObserver(this);
}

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
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    const std::size_t before = history_.undoCount();
    history_.undo();
    if (history_.undoCount() != before) {
        selectChangedEntries();
    }
    return true;
}

bool LevelDocument::redo()
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    const std::size_t before = history_.redoCount();
    history_.redo();
    if (history_.redoCount() != before) {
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
    if (!selection_.contains(level_, dragged)) {
        selection_.selectOnly(level_, dragged);
    }
    const std::vector<int> moved = selection_.entries(level_);
    const Marker *marker = level_.marker(dragged);
    if (marker == nullptr) {
        return true;
    }
    if (moved.size() == 1) {
        history_.recordStep(moveLabel(moved),
                            [&] { ::grhw::dropMarker(level_, dragged, left, top); });
        return true;
    }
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
    if (selected.size() >= 2) {
        return !deletableEntries(level_, selected).empty();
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
    PastedEntries pasted;
    if (!perform(label, [&](Level &level) { pasted = pasteEntriesText(level, text); })) {
        return false;
    }
    if (!pasted.entries.empty()) {
        selection_.select(level_, pasted.entries);
    }
    return true;
}

bool LevelDocument::paste(std::string_view text)
{
    return pasteAsStep("Paste", text);
}

bool LevelDocument::duplicateSelection()
{
    if (isBusy() || !canCopy()) {
        return false;
    }
    return pasteAsStep("Duplicate", copiedEntriesText(level_, selection_.entries(level_)));
}

bool LevelDocument::newLevel()
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.recordStep(stepLabels::kNew, [this] { grhw::newLevel(level_); });
    setFilePath({});
    return true;
}

bool LevelDocument::save(FileDialogPort &dialogs)
{
    const ActionScope scope(*this);
    return scope.entered() && saveNow(dialogs);
}

bool LevelDocument::saveNow(FileDialogPort &dialogs)
{
    history_.endEditRun();
    const std::optional<std::string> written = saveLevel(level_, dialogs);
    if (!written) {
        return false;
    }
    history_.markSaved();
    setFilePath(*written);
    emit fileOpenedOrSaved(*written);
    return true;
}

bool LevelDocument::openAsStep(const std::function<std::optional<std::string>()> &open)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    std::optional<std::string> opened;
    history_.recordStep(stepLabels::kOpen, [&] { opened = open(); });
    if (!opened) {
        return false;
    }
    history_.markSaved();
    setFilePath(*opened);
    emit fileOpenedOrSaved(*opened);
    return true;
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
    const ActionScope scope(*this);
    if (!scope.entered() || !mayDropWork(dialogs, questions)) {
        return false;
    }
    bool opened = false;
    history_.recordStep(stepLabels::kOpen, [&] { opened = openLevelFileInPlace(level_, path); });
    if (!opened) {
        return false;
    }
    history_.markSaved();
    setFilePath(path);
    return true;
}

void LevelDocument::followRename(const std::string &path)
{
    setFilePath(path);
}

void LevelDocument::setFilePath(std::string path)
{
    if (path != filePath_) {
        filePath_ = std::move(path);
        emit filePathChanged();
    }
}

void LevelDocument::historyChanged()
{
    const bool unsaved = history_.isUnsaved();
    if (unsaved != unsavedShown_) {
        unsavedShown_ = unsaved;
        emit unsavedChanged(unsaved);
    }
}

} // namespace grhw
