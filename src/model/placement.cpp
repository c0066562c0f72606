/*
 * Turns a mouse release on the map into a placed entry or a palette switch, and a marker click
 * into a change of current entry. Placing creates the entry, sets up its marker, then writes its
 * fields, the position last. To make an entry current, the code sets the counter one off and lets
 * navigation step onto it, which also shows its field group.
 */
#include "model/placement.h"

#include "model/level.h"
#include "model/navigation.h"
#include "model/numbers.h"

namespace grhw {
namespace {

// The Player is entry 1 and leaves the entry count alone, as clearMap already sets that to 1 with
// no Player on the map.
void placePlayer(Level &level, float x, float y)
{
    level.createEntry(1);
    placeMarker(level, 1, ObjectType::Player, x, y);
    level.setField(1, Field::Type, "1");
    level.setField(1, Field::Rank, "1");
    level.setField(1, Field::Team, "1");
    setPositionFields(level, 1, x, y);
    level.setPlayerOptionEnabled(false);
    level.selectOption(ObjectType::Gunner);
}

void placeEnemy(Level &level, ObjectType picture, float x, float y)
{
    const double count = readStrict(level.counterCaption(Counter::EntryCount)).value_or(0.0);
    level.setCounter(Counter::EntryCount, count + 1.0);
    // The raised count is the new entry's number: a count of 1 makes entry 2.
    const int entry = readWhole(level.counterCaption(Counter::EntryCount)).value_or(0);
    level.createEntry(entry);
    placeMarker(level, entry, picture, x, y);
    level.setField(entry, Field::Type, picture == ObjectType::Gunner ? "2" : "3");
    level.setField(entry, Field::Rank, "1");
    level.setField(entry, Field::Team, "2");
    setPositionFields(level, entry, x, y);

    // The new entry becomes the current one.
    level.setFieldGroupShown(currentEntryNumber(level), false);
    // For a new entry 5 the counter is set to 4, and Next, finding 5 above 4, steps to 5 and shows
    // its group.
    const double newCount = readStrict(level.counterCaption(Counter::EntryCount)).value_or(0.0);
    level.setCounter(Counter::CurrentEntry, newCount - 1.0);
    nextClick(level);
}

void switchPalette(Level &level)
{
    // Until an enemy stands on the map there is nothing to switch between.
    if (level.counterCaption(Counter::EntryCount) == "1") {
        return;
    }
    level.selectOption(level.selectedOption() == ObjectType::Gunner ? ObjectType::Bunker
                                                                    : ObjectType::Gunner);
}

} // namespace

// The entry has to be created before this is called.
void placeMarker(Level &level, int entry, ObjectType picture, float left, float top)
{
    level.setMarkerPicture(entry, picture);
    level.setMarkerShown(entry, true);
    level.setMarkerEnabled(entry, true);
    level.setMarkerSize(entry, kMarkerWidth, kMarkerHeight);
    level.setMarkerTop(entry, top);
    level.setMarkerLeft(entry, left);
}

void mapMouseUp(Level &level, MouseButton button, float x, float y)
{
    // Without a readable count neither button does anything, the palette switch included.
    const std::optional<double> count = readStrict(level.counterCaption(Counter::EntryCount));
    if (!count) {
        return;
    }
    // At the limit a left click places nothing, while a right click still switches the palette.
    if (button == MouseButton::Left && *count < kPlacementLimit) {
        switch (level.selectedOption()) {
        case ObjectType::Player:
            placePlayer(level, x, y);
            break;
        case ObjectType::Gunner:
            placeEnemy(level, ObjectType::Gunner, x, y);
            break;
        case ObjectType::Bunker:
            placeEnemy(level, ObjectType::Bunker, x, y);
            break;
        case ObjectType::None:
            break;
        }
    } else if (button == MouseButton::Right) {
        switchPalette(level);
    }
}

// Each set runs the field's edit rule, which moves the marker to the position the text gives.
void setPositionFields(Level &level, int entry, float x, float y)
{
    level.setField(entry, Field::XPos, numberText(x));
    // Z grows upward while y grows downward: on a map of 10000, a top of 2500 gives 7500.
    level.setField(entry, Field::ZPos, numberText(static_cast<float>(kMapSize) - y));
}

void markerClick(Level &level, int entry)
{
    // Comes first because the branches below overwrite the counter that names the old group.
    level.setFieldGroupShown(currentEntryNumber(level), false);
    if (entry != 1) {
        level.setCounter(Counter::CurrentEntry, entry - 1);
        nextClick(level);
    } else if (readLenient(level.counterCaption(Counter::EntryCount)) == 1.0) {
        // The only entry has no neighbour to step from, so its group is shown directly.
        level.setFieldGroupShown(1, true);
    } else {
        // Prev then steps from 2 down to 1.
        level.setCounter(Counter::CurrentEntry, 2);
        prevClick(level);
    }
}

} // namespace grhw
