#include "model/entry_paste.h"

#include "model/level.h"
#include "model/level_loading.h"
#include "model/marker_drag.h"
#include "model/navigation.h"
#include "model/numbers.h"

#include <algorithm>

namespace grhw {
namespace {

// The copied texts with the coordinates of the moved marker, written as placement writes them.
FieldTexts movedTexts(FieldTexts texts)
{
    const float left = clampedMarkerLeft(
        nearestFloat(readLenient(texts[fieldIndex(Field::XPos)])) + kPasteOffset, kMarkerWidth);
    const float top = clampedMarkerTop(
        nearestFloat(kMapSize - readLenient(texts[fieldIndex(Field::ZPos)])) + kPasteOffset,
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
    std::vector<const FieldTexts *> offered;
    for (const FieldTexts &texts : copied) {
        if (texts[fieldIndex(Field::Type)] != "1") {
            offered.push_back(&texts);
        }
    }
    pasted.offered = static_cast<int>(offered.size());
    const double count = readStrict(level.counterCaption(Counter::EntryCount)).value_or(0);
    const auto fitting = static_cast<std::size_t>(
        std::clamp(kPlacementLimit - count, 0.0, static_cast<double>(offered.size())));
    if (fitting == 0) {
        return pasted;
    }
    const Level::ChangeBatch batch(level);
    // The count is set once, as Open sets it, before the entries it counts exist.
    level.setCounter(Counter::EntryCount, count + static_cast<double>(fitting));
    const int first = readWhole(level.counterCaption(Counter::EntryCount)).value_or(0) -
                      static_cast<int>(fitting) + 1;
    for (std::size_t i = 0; i < fitting; ++i) {
        const int entry = first + static_cast<int>(i);
        loadEntry(level, entry, movedTexts(*offered[i]));
        pasted.entries.push_back(entry);
    }
    if (!pasted.entries.empty()) {
        // The last one becomes current, its group shown in place of the old current one's,
        // as a placement's step forward from the one before it leaves them; the counter is set
        // once.
        const int last = pasted.entries.back();
        level.setFieldGroupShown(currentEntryNumber(level), false);
        level.setCounter(Counter::CurrentEntry, last);
        level.setFieldGroupShown(last, true);
    }
    return pasted;
}

} // namespace grhw
