/*
 * Steps the current entry up or down by one, with the counter captions as its only state: each
 * click reads them, checks the bound and writes the new number back.
 */
#include "model/navigation.h"

#include "model/level.h"
#include "model/numbers.h"

namespace grhw {

int currentEntryNumber(const Level &level)
{
    return readWhole(level.counterCaption(Counter::CurrentEntry)).value_or(0);
}

namespace {

// Moves the current entry by `step` and shows its field group in place of the old one.
void stepCurrentEntry(Level &level, double step)
{
    // Hidden before the counter changes, since the caption alone tells which group is the old one.
    level.setFieldGroupShown(currentEntryNumber(level), false);
    const double current = readStrict(level.counterCaption(Counter::CurrentEntry)).value_or(0.0);
    level.setCounter(Counter::CurrentEntry, current + step);
    level.setFieldGroupShown(currentEntryNumber(level), true);
}

} // namespace

void nextClick(Level &level)
{
    const double count = readLenient(level.counterCaption(Counter::EntryCount));
    const double current = readLenient(level.counterCaption(Counter::CurrentEntry));
    // With 3 entries, current entry 2 steps to 3, and a further click does nothing.
    if (!(count > current)) {
        return;
    }
    stepCurrentEntry(level, +1.0);
}

void prevClick(Level &level)
{
    const double current = readLenient(level.counterCaption(Counter::CurrentEntry));
    if (!(current > 1.0)) {
        return;
    }
    stepCurrentEntry(level, -1.0);
}

} // namespace grhw
