#include "navigation.h"

#include "level.h"
#include "numbers.h"

namespace grhw {

int currentEntryNumber(const Level &level)
{
    return readWhole(level.counterCaption(Counter::Obj)).value_or(0);
}

namespace {

// Moves the current entry by `step` and shows its field group in place of the old one.
void stepCurrentEntry(Level &level, double step)
{
    level.setFieldGroupShown(currentEntryNumber(level), false);
    const double current = readStrict(level.counterCaption(Counter::Obj)).value_or(0.0);
    level.setCounter(Counter::Obj, current + step);
    level.setFieldGroupShown(currentEntryNumber(level), true);
}

} // namespace

void Next_Click(Level &level)
{
    const double count = readLenient(level.counterCaption(Counter::NumOFObj));
    const double current = readLenient(level.counterCaption(Counter::Obj));
    if (!(count > current)) {
        return;
    }
    stepCurrentEntry(level, +1.0);
}

void Prev_Click(Level &level)
{
    const double current = readLenient(level.counterCaption(Counter::Obj));
    if (!(current > 1.0)) {
        return;
    }
    stepCurrentEntry(level, -1.0);
}

} // namespace grhw
