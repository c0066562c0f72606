/*
 * Holds the selected entries as a sorted vector of identities and turns them into entry numbers by
 * asking the level at each call. Every change builds a complete new vector and hands it to
 * replace, the one place where ids_ is written and observers are told. An identity whose entry has
 * gone may stay in ids_, but the queries start from the numbers the level has now and so do not
 * report it. The free functions at the end read only the level's markers and return entry numbers
 * that select or add can take.
 */
#include "model/entry_selection.h"

#include "model/level.h"

#include <algorithm>

namespace grhw {
namespace {

// The identities of those of `entries` that exist, with `ids`, in increasing order, each once.
std::vector<EntryId> existingIds(const Level &level, const std::vector<int> &entries,
                                 std::vector<EntryId> ids)
{
    ids.reserve(ids.size() + entries.size());
    for (const int entry : entries) {
        if (const EntryId id = level.entryId(entry); id != kNoEntryId) {
            ids.push_back(id);
        }
    }
    // The binary searches need sorted identities, and replace compares vectors, so one set must
    // have one form. Adding identities 7 and 5 to {3, 7} gives {3, 7, 7, 5}, which ends as {3, 5,
    // 7}.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

void EntrySelection::addObserver(SelectionObserver *observer)
{
    observers_.push_back(observer);
}

void EntrySelection::removeObserver(SelectionObserver *observer)
{
    std::erase(observers_, observer);
}

// Through the level's entries, not the selected identities: finding an identity's entry means a
// search of the level, and the selection may be nearly all of it.
std::vector<int> EntrySelection::entries(const Level &level) const
{
    std::vector<int> numbers;
    if (ids_.empty()) {
        return numbers;
    }
    const int highest = std::max(level.highestMarker(), level.highestFieldGroup());
    for (int entry = 1; entry <= highest; ++entry) {
        // A number without an entry yields kNoEntryId, which existingIds and toggle keep out of
        // ids_, so gaps fail the search.
        if (holds(level.entryId(entry))) {
            numbers.push_back(entry);
        }
    }
    return numbers;
}

bool EntrySelection::isEmpty(const Level &level) const
{
    if (ids_.empty()) {
        return true;
    }
    // Identities in ids_ are not enough: their entries may have been deleted since, so one must
    // still be found in the level.
    const int highest = std::max(level.highestMarker(), level.highestFieldGroup());
    for (int entry = 1; entry <= highest; ++entry) {
        if (holds(level.entryId(entry))) {
            return false;
        }
    }
    return true;
}

bool EntrySelection::contains(const Level &level, int entry) const
{
    const EntryId id = level.entryId(entry);
    return id != kNoEntryId && holds(id);
}

bool EntrySelection::holds(EntryId id) const
{
    return std::binary_search(ids_.begin(), ids_.end(), id);
}

void EntrySelection::select(const Level &level, const std::vector<int> &entries)
{
    replace(existingIds(level, entries, {}));
}

void EntrySelection::add(const Level &level, const std::vector<int> &entries)
{
    replace(existingIds(level, entries, ids_));
}

void EntrySelection::toggle(const Level &level, int entry)
{
    const EntryId id = level.entryId(entry);
    if (id == kNoEntryId) {
        return;
    }
    std::vector<EntryId> ids = ids_;
    // Either the identity's place or the place where inserting it keeps the order: toggling 5 in
    // {3, 7} gives {3, 5, 7}.
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at != ids.end() && *at == id) {
        ids.erase(at);
    } else {
        ids.insert(at, id);
    }
    replace(std::move(ids));
}

void EntrySelection::clear()
{
    replace({});
}

void EntrySelection::replace(std::vector<EntryId> ids)
{
    if (ids == ids_) {
        return;
    }
    ids_ = std::move(ids);
    // Observers are called from a copy, so one may add or remove observers meanwhile; ids_ already
    // holds the new selection.
    const std::vector<SelectionObserver *> observers = observers_;
    for (SelectionObserver *observer : observers) {
        observer->selectionChanged();
    }
}

std::vector<int> entriesWithShownMarkers(const Level &level)
{
    std::vector<int> entries;
    for (int entry = 1; entry <= level.highestMarker(); ++entry) {
        const Marker *marker = level.marker(entry);
        if (marker != nullptr && marker->shown) {
            entries.push_back(entry);
        }
    }
    return entries;
}

bool hasShownMarkers(const Level &level)
{
    for (int entry = 1; entry <= level.highestMarker(); ++entry) {
        const Marker *marker = level.marker(entry);
        if (marker != nullptr && marker->shown) {
            return true;
        }
    }
    return false;
}

std::vector<int> entriesTouchedBy(const Level &level, MapRect rect)
{
    std::vector<int> entries;
    for (const int entry : entriesWithShownMarkers(level)) {
        const Marker &marker = *level.marker(entry);
        // Each axis overlaps when neither side lies wholly beyond the other. A marker at left 100
        // with width 50 touches a rectangle starting at 150. The rectangle's sides must come in
        // order, as nothing here swaps them.
        if (marker.left <= rect.right && marker.left + marker.width >= rect.left &&
            marker.top <= rect.bottom && marker.top + marker.height >= rect.top) {
            entries.push_back(entry);
        }
    }
    return entries;
}

} // namespace grhw
