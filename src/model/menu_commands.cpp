/*
 * Empties the map back to its starting counters and palette, and shows the fixed Help texts.
 */
#include "model/menu_commands.h"

#include "model/level.h"
#include "model/numbers.h"

#include <string>

namespace grhw {

void newLevel(Level &level)
{
    if (!level.hasShownMarker(1)) {
        level.showMessage(messages::kNothingToClear);
        return;
    }
    clearMap(level);
}

void clearMap(Level &level)
{
    // A caption that is no number counts as 1, so the loop destroys nothing. A count of 4 destroys
    // 4, 3 and 2; entry 1 loses just its marker, at the end.
    const double count = readStrict(level.counterCaption(Counter::EntryCount)).value_or(1.0);
    for (double i = count; i >= 2; i -= 1.0) {
        if (const std::optional<std::int16_t> entry = toEntryNumber(i)) {
            level.destroyEntry(*entry);
        }
    }
    level.setPlayerOptionEnabled(true);
    level.selectOption(ObjectType::Player);
    level.setCounter(Counter::CurrentEntry, 1);
    level.setCounter(Counter::EntryCount, 1);
    level.destroyMarker(1);
}

void showAbout(Level &level)
{
    level.showMessage(messages::kAbout);
}

void showHelp(Level &level)
{
    level.showMessage(messages::kHelpMe);
}

} // namespace grhw
