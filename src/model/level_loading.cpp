#include "model/level_loading.h"

#include "model/level.h"
#include "model/numbers.h"
#include "model/placement.h"

#include <algorithm>

namespace grhw {
namespace {

// Items past the end read as empty texts.
const std::string &itemAt(const std::vector<std::string> &items, int position)
{
    static const std::string kNoItem;
    const auto index = static_cast<std::size_t>(position - 1);
    return index < items.size() ? items[index] : kNoItem;
}

ObjectType pictureOfLoadedType(const std::string &type, ObjectType current)
{
    if (type == "1") {
        return current;
    }
    return type == "2" ? ObjectType::Gunner : ObjectType::Bunker;
}

FieldTexts entryItems(const std::vector<std::string> &items, int entry)
{
    FieldTexts texts;
    const int first = 6 * (entry - 1) + 1;
    for (std::size_t i = 0; i < kFieldsInFileOrder.size(); ++i) {
        texts[fieldIndex(kFieldsInFileOrder[i])] = itemAt(items, first + static_cast<int>(i));
    }
    return texts;
}

// The marker of an entry whose texts are set, placed where they say.
void placeLoadedMarker(Level &level, int entry)
{
    const Marker *marker = level.marker(entry);
    const ObjectType picture = pictureOfLoadedType(level.field(entry, Field::Type),
                                                   marker ? marker->picture : ObjectType::None);
    const float left = nearestFloat(readLenient(level.field(entry, Field::XPos)));
    const float top = nearestFloat(kMapSize - readLenient(level.field(entry, Field::ZPos)));
    placeMarker(level, entry, picture, left, top);
}

} // namespace

void loadEntry(Level &level, int entry, const FieldTexts &texts)
{
    // The marker exists before any text is set: the type and coordinate rules act on it.
    level.createEntry(entry);
    if (entry == 1) {
        level.setMarkerPicture(1, ObjectType::Player);
    }
    for (const Field field : kFieldsInFileOrder) {
        level.setField(entry, field, texts[fieldIndex(field)]);
    }

    // The texts after their rules: a corrected coordinate places the marker where it now says.
    placeLoadedMarker(level, entry);
}

void loadLevel(Level &level, const std::vector<std::string> &items)
{
    // Each marker is shown once, where its entry ends up, not after every step of the loading.
    const Level::ChangeBatch batch(level);
    // The count is shown before any entry exists; the loop bound is read back from it.
    level.setCounter(Counter::EntryCount, (static_cast<double>(items.size()) + 1.0) / 6.0);
    const double entries = roundHalfEven(readLenient(level.counterCaption(Counter::EntryCount)));
    // Entry 1 first: every later entry's group copies its texts, and the team rule compares
    // with its team.
    for (int entry = 1; entry <= entries; ++entry) {
        loadEntry(level, entry, entryItems(items, entry));
    }
    // The palette as placing the Player leaves it.
    level.setPlayerOptionEnabled(false);
    level.selectOption(ObjectType::Gunner);
}

void putBackLevel(Level &level, const std::vector<FieldTexts> &entries, bool playerPlaced)
{
    const Level::ChangeBatch batch(level);
    const int count = static_cast<int>(entries.size());
    level.setCounter(Counter::EntryCount, std::max(count, 1));
    for (int entry = 1; entry <= count; ++entry) {
        const bool marked = entry > 1 || playerPlaced;
        if (marked) {
            level.createEntry(entry);
        }
        if (entry == 1 && marked) {
            level.setMarkerPicture(1, ObjectType::Player);
        }
        const FieldTexts &texts = entries[static_cast<std::size_t>(entry - 1)];
        for (const Field field : kFieldsInFileOrder) {
            level.restoreField(entry, field, texts[fieldIndex(field)]);
        }
        if (marked) {
            placeLoadedMarker(level, entry);
        }
    }
    level.setPlayerOptionEnabled(!playerPlaced);
    level.selectOption(playerPlaced ? ObjectType::Gunner : ObjectType::Player);
}

} // namespace grhw
