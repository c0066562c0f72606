#include "entry_deletion.h"

#include "level.h"
#include "level_state.h"
#include "navigation.h"
#include "numbers.h"

#include <algorithm>

namespace grhw {

bool canDeleteCurrentEntry(const Level &level)
{
    const int current = currentEntryNumber(level);
    return current >= 2 && level.hasFieldGroup(current);
}

void deleteCurrentEntry(Level &level)
{
    if (!canDeleteCurrentEntry(level)) {
        return;
    }
    const int deleted = currentEntryNumber(level);
    const int count = readWhole(level.counterCaption(Counter::EntryCount)).value_or(deleted);
    // Entries above the count, if any, are not part of the level and stay where they are.
    const int last = std::max(count, deleted);

    level.setFieldGroupShown(deleted, false);
    for (int entry = deleted; entry < last; ++entry) {
        applyEntryRecord(level, entry, captureEntry(level, entry + 1));
    }
    level.destroyEntry(last);
    level.setCounter(Counter::EntryCount, last - 1);
    const int current = std::min(deleted, last - 1);
    level.setCounter(Counter::CurrentEntry, current);
    level.setFieldGroupShown(current, true);
}

} // namespace grhw
