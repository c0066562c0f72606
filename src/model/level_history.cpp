/*
 * Keeps the undo and redo steps of a Level by comparing it with a set of per-entry records. Level
 * notifications only mark entry numbers dirty; syncRecords later captures those entries, compares
 * them with records_ and writes the differences into the open step, if one is given. A step takes
 * its first frame on opening and its last on closing, and is pushed only when something differs.
 * An edit run is an open step with run_ set, and it is closed before undo, redo, jumpTo or a new
 * step goes on. Those three moves end in apply, which writes the level and records_ together.
 */
#include "model/level_history.h"

#include "model/level.h"
#include "model/numbers.h"

#include <algorithm>

namespace grhw {
namespace {

// A null handle counts as a default-constructed record, so a missing entry equals one whose record
// holds nothing.
bool sameRecord(const SharedEntryRecord &a, const SharedEntryRecord &b)
{
    if (a == b) {
        return true;
    }
    const EntryRecord none;
    return (a ? *a : none) == (b ? *b : none);
}

} // namespace

namespace stepLabels {

std::string placement(const Level &level)
{
    return "Place " + std::string(typeName(level.selectedOption()));
}

std::string fieldEdit(Field field)
{
    return "Edit " + std::string(fieldLabel(field));
}

std::string drag(const Level &level, int entry)
{
    const Marker *marker = level.marker(entry);
    return "Move " + std::string(typeName(marker ? marker->picture : ObjectType::None));
}

} // namespace stepLabels

// Compares contents because an open run can hold a change that has come back to its start: typing
// a character and deleting it leaves a change whose before and after are equal.
bool LevelHistory::Step::changesLevel() const
{
    return before != after || std::any_of(changes.begin(), changes.end(), [](const EntryChange &c) {
               return !sameRecord(c.before, c.after);
           });
}

LevelHistory::LevelHistory(Level &level, std::size_t limit)
    : level_(level), limit_(std::max<std::size_t>(limit, 1))
{
    // Must be filled before the first edit: syncRecords takes a change's "before" from these
    // records, not from the level.
    records_ = captureLevelState(level_).entries;
    level_.addObserver(this);
}

LevelHistory::~LevelHistory()
{
    level_.removeObserver(this);
}

void LevelHistory::addObserver(HistoryObserver *observer)
{
    // The pointer is not owned. An observer added twice is told twice, and one removeObserver
    // drops both.
    observers_.push_back(observer);
}

void LevelHistory::removeObserver(HistoryObserver *observer)
{
    std::erase(observers_, observer);
}

void LevelHistory::tellObservers()
{
    // A copy, so an observer may remove itself while being told.
    const std::vector<HistoryObserver *> observers = observers_;
    for (HistoryObserver *observer : observers) {
        observer->historyChanged();
    }
}

// --- Recording -------------------------------------------------------------------------------

void LevelHistory::markDirty(int entry)
{
    // Entry numbers start at 1; a negative one would become a huge index in the cast below.
    if (entry < 1) {
        return;
    }
    const auto index = static_cast<std::size_t>(entry);
    if (index >= dirtyFlags_.size()) {
        dirtyFlags_.resize(index + 1, false);
    }
    // The flag keeps an entry in the list once, however many notifications arrive before the next
    // sync.
    if (!dirtyFlags_[index]) {
        dirtyFlags_[index] = true;
        dirtyEntries_.push_back(entry);
    }
}

// The reference points into records_, so a later call that grows the vector invalidates it.
SharedEntryRecord &LevelHistory::recordSlot(int entry)
{
    const auto index = static_cast<std::size_t>(entry);
    if (index >= records_.size()) {
        records_.resize(index + 1);
    }
    return records_[index];
}

void LevelHistory::syncRecords(Step *into)
{
    for (int entry : dirtyEntries_) {
        dirtyFlags_[static_cast<std::size_t>(entry)] = false;
        SharedEntryRecord &held = recordSlot(entry);
        EntryRecord now = captureEntry(level_, entry);
        // With no record held, the entry is unchanged only if it still does not exist.
        if (held ? *held == now : !now.exists()) {
            continue;
        }
        SharedEntryRecord fresh =
            now.exists() ? std::make_shared<const EntryRecord>(std::move(now)) : nullptr;
        if (into != nullptr) {
            auto change = std::find_if(into->changes.begin(), into->changes.end(),
                                       [entry](const EntryChange &c) { return c.entry == entry; });
            // The first change to an entry fixes its "before"; later ones move only "after". A
            // field going from 1 to 12 to 123 in one run gives one change, from 1 to 123.
            if (change == into->changes.end()) {
                into->changes.push_back({entry, held, fresh});
            } else {
                change->after = fresh;
            }
        }
        held = std::move(fresh);
    }
    dirtyEntries_.clear();
}

void LevelHistory::openStep(std::string_view label)
{
    // Whatever changed outside a step is taken as it stands, not as part of this one.
    syncRecords(nullptr);
    open_ = Step{std::string(label), {}, captureFrame(level_), {}, 0};
}

void LevelHistory::beginStep(std::string_view label)
{
    // A nested step only raises the depth; its label is dropped.
    if (openDepth_ > 0) {
        ++openDepth_;
        return;
    }
    // The run has to be closed first, as openStep overwrites open_ and the run's changes would be
    // lost.
    endEditRun();
    openStep(label);
    openDepth_ = 1;
}

bool LevelHistory::endStep()
{
    // With two begins, the first end takes the depth to 1 and returns false, and the second
    // reaches 0 and closes. An end without a begin stops at the first test, so the depth never
    // goes negative.
    if (openDepth_ == 0 || --openDepth_ > 0) {
        return false;
    }
    return closeOpenStep();
}

// Needs a step in open_. Both open_ and run_ are empty before observers are told, so a closed run
// is not counted a second time beside its pushed step.
bool LevelHistory::closeOpenStep()
{
    Step step = std::move(*open_);
    open_.reset();
    run_.reset();
    syncRecords(&step);
    step.after = captureFrame(level_);
    std::erase_if(step.changes, [](const EntryChange &c) { return sameRecord(c.before, c.after); });
    const bool recorded = step.changesLevel();
    if (recorded) {
        noteChangedEntries(step, true);
        push(std::move(step));
    }
    // An edit run that ends where it began changes what the counts said while it was open.
    tellObservers();
    return recorded;
}

// By identity: an entry that only moved to another number (the entries after a deleted one) is
// not what the step acted on; one that is new, or whose texts or marker differ, is.
void LevelHistory::noteChangedEntries(const Step &step, bool forward)
{
    lastChanged_.clear();
    for (const EntryChange &change : step.changes) {
        const SharedEntryRecord &now = forward ? change.after : change.before;
        if (!now) {
            continue;
        }
        // Example: deleting entry 2 of 3 moves the old entry 3 to number 2. Its record is found as
        // the "before" of number 3, so 2 is not listed, and 3 is skipped because nothing is there
        // now.
        const bool stoodBefore =
            std::any_of(step.changes.begin(), step.changes.end(), [&](const EntryChange &other) {
                const SharedEntryRecord &then = forward ? other.before : other.after;
                return then && then->id == now->id && then->texts == now->texts &&
                       then->marker == now->marker;
            });
        if (!stoodBefore) {
            lastChanged_.push_back(change.entry);
        }
    }
    std::sort(lastChanged_.begin(), lastChanged_.end());
}

void LevelHistory::push(Step step)
{
    // A new step drops whatever could still be redone, so applied_ equals the size once it is
    // pushed.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(applied_), steps_.end());
    // Ids start at 1, leaving 0 for the starting level, and are not reused, so a saved position on
    // a dropped branch can't match a later step.
    step.id = ++nextId_;
    steps_.push_back(std::move(step));
    ++applied_;
    // With a limit of 3, pushing id 4 onto 1, 2, 3 drops step 1: baseId_ becomes 1, since position
    // 0 is now the level after that step, and applied_ goes back to 3.
    while (steps_.size() > limit_) {
        baseId_ = steps_.front().id;
        steps_.pop_front();
        --applied_;
    }
}

void LevelHistory::editField(int entry, Field field, const std::string &text)
{
    continueRun(stepLabels::fieldEdit(field),
                "field " + std::to_string(entry) + " " + std::string(fieldName(field)),
                [&] { level_.setField(entry, field, text); });
}

void LevelHistory::openRun(std::string_view label, const std::string &key)
{
    // An empty run_ differs from every key, so the first edit opens a run too. An equal key leaves
    // the open step and its "before" alone.
    if (run_ != key) {
        endEditRun();
        openStep(label);
        run_ = key;
    }
}

// The step stays open, but its "after" is current, so counts and labels are right between
// keystrokes. The action run by continueRun must leave the run open, as open_ is dereferenced
// here.
void LevelHistory::syncOpenRun()
{
    syncRecords(&*open_);
    open_->after = captureFrame(level_);
    tellObservers();
}

void LevelHistory::endEditRun()
{
    if (run_) {
        closeOpenStep();
    }
}

// Testing run_ keeps a step opened by beginStep out of the counts until it ends.
bool LevelHistory::openRunCounts() const
{
    return run_ && open_ && open_->changesLevel();
}

// --- Undo and Redo ---------------------------------------------------------------------------

std::size_t LevelHistory::undoCount() const
{
    return applied_ + (openRunCounts() ? 1 : 0);
}

std::size_t LevelHistory::redoCount() const
{
    // A run that has changed the level is a new step: once it ends it drops what Redo had.
    return openRunCounts() ? 0 : steps_.size() - applied_;
}

std::string LevelHistory::undoLabel() const
{
    if (openRunCounts()) {
        return open_->label;
    }
    return applied_ > 0 ? steps_[applied_ - 1].label : std::string();
}

std::string LevelHistory::redoLabel() const
{
    return redoCount() > 0 ? steps_[applied_].label : std::string();
}

void LevelHistory::apply(const Step &step, bool forward)
{
    // Changes made outside a step are taken into the records first, without becoming a step.
    syncRecords(nullptr);
    {
        // Each marker put back is shown once, as it ends up (the batch closes before the dirty
        // marks its announcements leave are cleared).
        const Level::ChangeBatch batch(level_);
        for (const EntryChange &change : step.changes) {
            const SharedEntryRecord &record = forward ? change.after : change.before;
            // An empty record stands for an entry that does not exist on this side of the step.
            applyEntryRecord(level_, change.entry, record ? *record : EntryRecord{});
            recordSlot(change.entry) = record;
        }
        applyFrame(level_, forward ? step.after : step.before);
    }
    noteChangedEntries(step, forward);
    // The records now hold exactly what was put back.
    for (int entry : dirtyEntries_) {
        dirtyFlags_[static_cast<std::size_t>(entry)] = false;
    }
    dirtyEntries_.clear();
}

void LevelHistory::undo()
{
    if (openDepth_ > 0) {
        return;
    }
    // This may push the run as a step, so applied_ is tested only afterwards: Undo right after
    // typing takes back the typing.
    endEditRun();
    if (applied_ == 0) {
        return;
    }
    --applied_;
    apply(steps_[applied_], false);
    tellObservers();
}

void LevelHistory::redo()
{
    if (openDepth_ > 0) {
        return;
    }
    // If the run changed the level, closing it drops the redo steps, and the test below then
    // returns.
    endEditRun();
    if (applied_ == steps_.size()) {
        return;
    }
    apply(steps_[applied_], true);
    ++applied_;
    tellObservers();
}

// --- The steps as a list --------------------------------------------------------------------

std::vector<std::string> LevelHistory::labels() const
{
    std::vector<std::string> labels;
    labels.reserve(steps_.size());
    for (const Step &step : steps_) {
        labels.push_back(step.label);
    }
    return labels;
}

// Folds the steps in between into one temporary step and applies it once; that step is never
// pushed, so steps_ and its ids stay as they are.
void LevelHistory::jumpTo(std::size_t position)
{
    if (openDepth_ > 0) {
        return;
    }
    endEditRun();
    // Clamped after the run has ended, because closing it can change the number of steps.
    position = std::min(position, steps_.size());
    if (position == applied_) {
        return;
    }
    syncRecords(nullptr);
    // Each entry's record at the target: the last step walked through that touched it decides.
    std::vector<std::pair<int, SharedEntryRecord>> targets;
    const auto settle = [&targets](int entry, const SharedEntryRecord &record) {
        const auto found =
            std::find_if(targets.begin(), targets.end(),
                         [entry](const auto &target) { return target.first == entry; });
        if (found == targets.end()) {
            targets.emplace_back(entry, record);
        } else {
            found->second = record;
        }
    };
    const bool forward = position > applied_;
    if (forward) {
        for (std::size_t i = applied_; i < position; ++i) {
            for (const EntryChange &change : steps_[i].changes) {
                settle(change.entry, change.after);
            }
        }
    } else {
        // Walks back from the latest done step: from 5 to position 2 it visits indexes 4, 3, 2, so
        // the oldest "before" wins.
        for (std::size_t i = applied_; i-- > position;) {
            for (const EntryChange &change : steps_[i].changes) {
                settle(change.entry, change.before);
            }
        }
    }
    Step jump;
    jump.before = captureFrame(level_);
    jump.after = forward ? steps_[position - 1].after : steps_[position].before;
    for (const auto &[entry, record] : targets) {
        jump.changes.push_back({entry,
                                records_.size() > static_cast<std::size_t>(entry)
                                    ? records_[static_cast<std::size_t>(entry)]
                                    : nullptr,
                                record});
    }
    // Forward even for a jump back, since the targets were already put in "after".
    apply(jump, true);
    applied_ = position;
    tellObservers();
}

// --- Saved or not ----------------------------------------------------------------------------

std::uint64_t LevelHistory::positionId() const
{
    return applied_ == 0 ? baseId_ : steps_[applied_ - 1].id;
}

void LevelHistory::markSaved()
{
    // Closing the run first gives its step an id, and that id is the one saved.
    endEditRun();
    savedId_ = positionId();
    tellObservers();
}

void LevelHistory::markUnsaved()
{
    savedId_ = kNoPosition;
    tellObservers();
}

bool LevelHistory::isUnsaved() const
{
    // Saved at id 4, an Undo leads to another id and counts as moved; Redo returns to 4 and does
    // not. An open run has no id yet, so it is asked separately.
    const bool moved = positionId() != savedId_ || openRunCounts();
    return moved && mapHoldsAnEntry(level_);
}

} // namespace grhw
