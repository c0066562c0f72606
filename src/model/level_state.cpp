/*
 * Takes a value snapshot of a Level, compares snapshots and puts one back. Capture copies each
 * entry's texts, marker and id into its own shared record, then the counters, shown groups and
 * palette into the frame. Restoring runs in the same order, entries first and frame last, so that
 * the groups the frame names exist again before they are shown.
 */
#include "model/level_state.h"

#include "model/level.h"

#include <algorithm>

namespace grhw {
namespace {

// Lives as long as the program, so entry() can return a reference to it.
const EntryRecord kNoEntry;

} // namespace

const EntryRecord &LevelState::entry(int number) const
{
    // Slot 0 is turned away too: with 4 slots, just the numbers 1 to 3 reach a record.
    if (number < 1 || static_cast<std::size_t>(number) >= entries.size()) {
        return kNoEntry;
    }
    const SharedEntryRecord &record = entries[static_cast<std::size_t>(number)];
    return record ? *record : kNoEntry;
}

bool LevelState::operator==(const LevelState &other) const
{
    if (frame != other.frame) {
        return false;
    }
    // Runs to the longer of the two, so empty records at the end do not count as a difference: 3
    // slots equal 5 when slots 3 and 4 are empty.
    const std::size_t size = std::max(entries.size(), other.entries.size());
    for (std::size_t i = 1; i < size; ++i) {
        const int number = static_cast<int>(i);
        // One shared record is equal to itself without reading its texts; separate records may
        // still hold equal values and are compared below.
        if (i < entries.size() && i < other.entries.size() && entries[i] == other.entries[i]) {
            continue;
        }
        if (entry(number) != other.entry(number)) {
            return false;
        }
    }
    return true;
}

int highestEntry(const Level &level)
{
    return std::max(level.highestFieldGroup(), level.highestMarker());
}

EntryRecord captureEntry(const Level &level, int entry)
{
    EntryRecord record;
    if (const FieldGroup *group = level.fieldGroup(entry)) {
        record.texts = group->texts;
    }
    // Number 0 is the template marker, which belongs to no entry.
    if (const Marker *marker = entry >= 1 ? level.marker(entry) : nullptr) {
        record.marker = *marker;
    }
    record.id = level.entryId(entry);
    return record;
}

LevelFrame captureFrame(const Level &level)
{
    LevelFrame frame;
    frame.entryCount = level.counterCaption(Counter::EntryCount);
    frame.currentEntry = level.counterCaption(Counter::CurrentEntry);
    for (int entry = 1; entry <= level.highestFieldGroup(); ++entry) {
        const FieldGroup *group = level.fieldGroup(entry);
        if (group != nullptr && group->shown) {
            frame.shownGroups.push_back(entry);
        }
    }
    frame.selectedOption = level.selectedOption();
    frame.playerOptionEnabled = level.isPlayerOptionEnabled();
    return frame;
}

LevelState captureLevelState(const Level &level)
{
    LevelState state;
    const int highest = highestEntry(level);
    // One slot more than the highest number, for the unused 0: entries up to 3 take 4 slots.
    state.entries.resize(static_cast<std::size_t>(highest) + 1);
    for (int entry = 1; entry <= highest; ++entry) {
        state.entries[static_cast<std::size_t>(entry)] =
            std::make_shared<const EntryRecord>(captureEntry(level, entry));
    }
    state.frame = captureFrame(level);
    return state;
}

void applyEntryRecord(Level &level, int entry, const EntryRecord &record)
{
    if (record.marker) {
        level.createMarker(entry);
        level.restoreMarker(entry, *record.marker);
    } else {
        level.destroyMarker(entry);
    }
    if (record.texts) {
        level.createFieldGroup(entry);
        for (Field field : kFieldsInFileOrder) {
            // Stored without the edit rule, because the rule of a position text would move the
            // marker restored above.
            level.restoreField(entry, field, (*record.texts)[fieldIndex(field)]);
        }
    } else {
        level.destroyFieldGroup(entry);
    }
    level.restoreEntryId(entry, record.id);
}

void applyFrame(Level &level, const LevelFrame &frame)
{
    const auto shouldShow = [&frame](int entry) {
        return std::find(frame.shownGroups.begin(), frame.shownGroups.end(), entry) !=
               frame.shownGroups.end();
    };
    // Hiding first, so no moment shows more groups than either side does.
    for (int entry = 1; entry <= level.highestFieldGroup(); ++entry) {
        const FieldGroup *group = level.fieldGroup(entry);
        if (group != nullptr && group->shown && !shouldShow(entry)) {
            level.setFieldGroupShown(entry, false);
        }
    }
    for (int entry : frame.shownGroups) {
        level.setFieldGroupShown(entry, true);
    }
    level.restoreCounterCaption(Counter::EntryCount, frame.entryCount);
    level.restoreCounterCaption(Counter::CurrentEntry, frame.currentEntry);
    level.setPlayerOptionEnabled(frame.playerOptionEnabled);
    level.selectOption(frame.selectedOption);
}

void restoreLevelState(Level &level, const LevelState &state)
{
    // The slots less the unused 0. With 4 slots, a level that reaches entry 5 loses 5, then 4, and
    // entries 1 to 3 are rewritten below.
    const int kept = static_cast<int>(state.entries.size()) - 1;
    for (int entry = highestEntry(level); entry > kept; --entry) {
        level.destroyEntry(entry);
    }
    for (int entry = 1; entry <= kept; ++entry) {
        applyEntryRecord(level, entry, state.entry(entry));
    }
    applyFrame(level, state.frame);
}

} // namespace grhw
