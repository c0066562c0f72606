#pragma once

// Undo and Redo: the level's steps, each the change one user action made.
//
// Every action that may change the level runs between beginStep and endStep (or through
// recordStep); an action that leaves the level as it was records nothing. Keystrokes in a field
// box go through editField: consecutive edits of one field of one entry merge into one step,
// which any other step, Undo, Redo, markSaved or endEditRun closes. Actions that are no steps
// (Next, Prev, a marker click, a palette click, Save, About, Help, a click on the map that places
// nothing) need no wrapping, but they end an edit run: the window calls endEditRun first.
//
// A step stores only the entries it changed (shared, immutable records before and after) and the
// level's frame (counters, shown groups, palette) before and after, so a keystroke step costs a
// few hundred bytes whatever the size of the level.

#include "model/level_observer.h"
#include "model/level_state.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grhw {

class Level;

// The names of the steps, as Edit > Undo and Redo show them after "Undo " and "Redo ".
namespace stepLabels {
std::string placement(const Level &level);       // "Place Player", "Place Gunner", "Place Bunker"
std::string fieldEdit(Field field);              // "Edit X Pos"
std::string drag(const Level &level, int entry); // "Move Gunner"
inline constexpr std::string_view kDeleteEntry = "Delete Entry";
inline constexpr std::string_view kNew = "New";
inline constexpr std::string_view kOpen = "Open";
inline constexpr std::string_view kReload = "Reload";
} // namespace stepLabels

// What the Edit menu listens to: told after anything that may have changed the counts, the
// labels or whether the level is unsaved (more often than needed is allowed).
class HistoryObserver
{
public:
    virtual ~HistoryObserver() = default;
    virtual void historyChanged() = 0;
};

class LevelHistory : private LevelObserver
{
public:
    static constexpr std::size_t kDefaultLimit = 1000;
    static constexpr std::uint64_t kNoPosition = ~std::uint64_t{0};

    // Observes `level`, which must outlive the history. The level as it stands is the saved
    // starting point.
    explicit LevelHistory(Level &level, std::size_t limit = kDefaultLimit);
    ~LevelHistory() override;
    LevelHistory(const LevelHistory &) = delete;
    LevelHistory &operator=(const LevelHistory &) = delete;

    void addObserver(HistoryObserver *observer);
    void removeObserver(HistoryObserver *observer);

    // --- Recording ---------------------------------------------------------------------------

    // Opens a step around one user action (ending any edit run). Steps may nest: only the
    // outermost end records, so an action built of others is one step.
    void beginStep(std::string_view label);
    // Closes the step; true when it was recorded (the level differs from where it began).
    bool endStep();
    template <typename Action> bool recordStep(std::string_view label, Action &&action)
    {
        beginStep(label);
        std::forward<Action>(action)();
        return endStep();
    }

    // One edit of a field box (a keystroke, paste, cut or delete): sets the field through its
    // change rule, continuing the open run when it is of the same field of the same entry.
    void editField(int entry, Field field, const std::string &text);
    // One press of a repeated action (an arrow key moving the selected markers): presses with
    // the same `key` and nothing in between merge into one step named `label`, as keystrokes in
    // one field do.
    template <typename Action>
    void continueRun(std::string_view label, const std::string &key, Action &&action)
    {
        if (openDepth_ > 0) {
            std::forward<Action>(action)();
            return;
        }
        openRun(label, key);
        std::forward<Action>(action)();
        syncOpenRun();
    }
    // Any other action ends the run; a run that ends where it began records nothing.
    void endEditRun();

    // --- Undo and Redo -----------------------------------------------------------------------

    // Counts take an open edit run as a step when it has changed the level.
    bool canUndo() const { return undoCount() > 0; }
    bool canRedo() const { return redoCount() > 0; }
    std::size_t undoCount() const;
    std::size_t redoCount() const;
    // The label of the step Undo or Redo would take; empty when there is none.
    std::string undoLabel() const;
    std::string redoLabel() const;

    // Puts the level back as it was before the latest step (after ending an edit run) or as it
    // was after the step Undo took back. Runs no rule and shows no message. Ignored inside a step.
    void undo();
    void redo();

    // The entries that the latest recorded step, Undo or Redo added or changed (texts or marker;
    // an entry that only took another number is not changed), in increasing order: what the
    // designer sees that step act on.
    const std::vector<int> &lastChangedEntries() const { return lastChanged_; }

    // --- The steps as a list ------------------------------------------------------------------

    // The kept steps, oldest first, by label; position() of them are done (after an edit run
    // ends). Position 0 is the level before the oldest kept step.
    std::vector<std::string> labels() const;
    std::size_t position() const { return applied_; }
    // One kept step, 0 the oldest, for a list that follows the history without copying it: its
    // label, and a number no other step of this history has had (a list tells by it which of its
    // rows are still the same steps).
    std::size_t stepCount() const { return steps_.size(); }
    const std::string &stepLabel(std::size_t index) const { return steps_[index].label; }
    std::uint64_t stepId(std::size_t index) const { return steps_[index].id; }
    // Names the level as it stands among all it has been: the same id whenever Undo and Redo
    // bring that level back, a new one for each step recorded.
    std::uint64_t positionId() const;
    // Takes the level to just after step `position` (0: before the oldest), as the Undos or Redos
    // in between would, in one action: each entry is put back once, as it ends up, and the
    // steps stay as they are, so every position can be reached again. Ignored inside a step.
    void jumpTo(std::size_t position);

    // --- Saved or not ------------------------------------------------------------------------

    // The level as it stands has been saved, or opened (call after the Open step).
    void markSaved();
    // The level matches no saved file any more, wherever the history stands (its file was
    // removed, or it was recovered after a crash), until the next markSaved.
    void markUnsaved();
    // The history stands elsewhere than where it was saved and the map holds an entry.
    bool isUnsaved() const;

private:
    struct EntryChange
    {
        int entry = 0;
        SharedEntryRecord before; // nullptr: no such entry
        SharedEntryRecord after;
    };

    struct Step
    {
        std::string label;
        std::vector<EntryChange> changes;
        LevelFrame before;
        LevelFrame after;
        std::uint64_t id = 0;

        bool changesLevel() const;
    };

    // LevelObserver: the entries a change touched are compared with the records at the next
    // sync; frame changes are read whole when a step opens and closes.
    void fieldGroupCreated(int entry) override { markDirty(entry); }
    void fieldGroupDestroyed(int entry) override { markDirty(entry); }
    void fieldTextChanged(int entry, Field /*field*/) override { markDirty(entry); }
    void markerCreated(int entry) override { markDirty(entry); }
    void markerDestroyed(int entry) override { markDirty(entry); }
    void markerChanged(int entry) override { markDirty(entry); }
    void entryIdChanged(int entry) override { markDirty(entry); }

    void markDirty(int entry);
    // Brings the records up to date with the level; changed entries are added to `into`.
    void syncRecords(Step *into);
    void openStep(std::string_view label);
    void openRun(std::string_view label, const std::string &key);
    void syncOpenRun();
    bool closeOpenStep();
    void push(Step step);
    void apply(const Step &step, bool forward);
    bool openRunCounts() const;
    SharedEntryRecord &recordSlot(int entry);
    void tellObservers();
    void noteChangedEntries(const Step &step, bool forward);

    Level &level_;
    std::size_t limit_;
    std::vector<HistoryObserver *> observers_;
    std::vector<SharedEntryRecord> records_; // the level as last synced, index = entry number
    std::vector<int> dirtyEntries_;
    std::vector<bool> dirtyFlags_;

    std::deque<Step> steps_;
    std::size_t applied_ = 0; // steps_[0, applied_) are done, the rest can be redone
    std::optional<Step> open_;
    int openDepth_ = 0;
    std::optional<std::string> run_; // the open step is the run of this key
    std::uint64_t nextId_ = 0;
    std::uint64_t baseId_ = 0;  // the position below the oldest kept step
    std::uint64_t savedId_ = 0; // the position that was saved; kNoPosition when none is
    std::vector<int> lastChanged_;
};

} // namespace grhw
