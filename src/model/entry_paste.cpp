#include "entry_paste.h"

#include "level.h"
#include "level_loading.h"
#include "marker_drag.h"
#include "navigation.h"
#include "numbers.h"

namespace grhw {
namespace {

// The copied texts with the coordinates of the moved marker, written as placement writes them.
FieldTexts movedTexts(FieldTexts texts)
{
    const float left = clampedMarkerLeft(
        static_cast<float>(readLenient(texts[fieldIndex(Field::XPos)])) + kPasteOffset,
        kMarkerWidth);
    const float top = clampedMarkerTop(
        static_cast<float>(kMapSize - readLenient(texts[fieldIndex(Field::ZPos)])) + kPasteOffset,
        kMarkerHeight);
    texts[fieldIndex(Field::XPos)] = numberText(left);
    texts[fieldIndex(Field::ZPos)] = numberText(static_cast<float>(kMapSize) - top);
    return texts;
}

} // namespace

bool canPasteEntries(const Level &level)
{
    return level.hasShownMarker(1);
}

PastedEntries pasteEntries(Level &level, const std::vector<FieldTexts> &copied)
{
    PastedEntries pasted;
    if (!canPasteEntries(level)) {
        return pasted;
    }
    const Level::ChangeBatch batch(level);
    for (const FieldTexts &texts : copied) {
        if (texts[fieldIndex(Field::Type)] == "1") {
            continue;
        }
        ++pasted.offered;
        const double count = readStrict(level.counterCaption(Counter::EntryCount)).value_or(0);
        if (count >= kPlacementLimit) {
            continue;
        }
        level.setCounter(Counter::EntryCount, count + 1);
        const int entry = readWhole(level.counterCaption(Counter::EntryCount)).value_or(0);
        loadEntry(level, entry, movedTexts(texts));
        pasted.entries.push_back(entry);
    }
    if (!pasted.entries.empty()) {
        // As placement makes a new entry current: the one before it, then a step forward.
        const int last = pasted.entries.back();
        level.setFieldGroupShown(currentEntryNumber(level), false);
        level.setCounter(Counter::CurrentEntry, last - 1);
        nextClick(level);
    }
    return pasted;
}

} // namespace grhw
