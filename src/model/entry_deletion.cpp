#include "model/entry_deletion.h"

#include "model/level.h"
#include "model/level_state.h"
#include "model/navigation.h"
#include "model/numbers.h"

#include <algorithm>

namespace grhw {
namespace {

// Moves every later entry of the level down onto `deleted` and lowers the count; returns the
// new count. Entries above the count, if any, are not part of the level and stay where they are.
int removeEntry(Level &level, int deleted)
{
    const int count = readWhole(level.counterCaption(Counter::EntryCount)).value_or(deleted);
    const int last = std::max(count, deleted);
    for (int entry = deleted; entry < last; ++entry) {
        applyEntryRecord(level, entry, captureEntry(level, entry + 1));
    }
    level.destroyEntry(last);
    level.setCounter(Counter::EntryCount, last - 1);
    return last - 1;
}

void showAsCurrent(Level &level, int entry)
{
    level.setCounter(Counter::CurrentEntry, entry);
    level.setFieldGroupShown(entry, true);
}

bool isDeletable(const Level &level, int entry)
{
    return entry >= 2 && level.hasFieldGroup(entry);
}

} // namespace

bool canDeleteCurrentEntry(const Level &level)
{
    return isDeletable(level, currentEntryNumber(level));
}

void deleteCurrentEntry(Level &level)
{
    if (!canDeleteCurrentEntry(level)) {
        return;
    }
    const int deleted = currentEntryNumber(level);
    level.setFieldGroupShown(deleted, false);
    const int count = removeEntry(level, deleted);
    showAsCurrent(level, std::min(deleted, count));
}

std::vector<int> deletableEntries(const Level &level, const std::vector<int> &entries)
{
    std::vector<int> deletable;
    for (const int entry : entries) {
        if (isDeletable(level, entry)) {
            deletable.push_back(entry);
        }
    }
    std::sort(deletable.begin(), deletable.end());
    deletable.erase(std::unique(deletable.begin(), deletable.end()), deletable.end());
    return deletable;
}

bool hasDeletableEntry(const Level &level, const std::vector<int> &entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&level](int entry) { return isDeletable(level, entry); });
}

void deleteEntries(Level &level, const std::vector<int> &entries)
{
    const std::vector<int> deleted = deletableEntries(level, entries);
    if (deleted.empty()) {
        return;
    }
    level.setFieldGroupShown(currentEntryNumber(level), false);
    int count = 0;
    // From the highest down, so the numbers still to delete stay where they are.
    for (auto entry = deleted.rbegin(); entry != deleted.rend(); ++entry) {
        count = removeEntry(level, *entry);
    }
    showAsCurrent(level, std::min(deleted.front(), count));
}

} // namespace grhw
