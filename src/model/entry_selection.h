#pragma once

// The entries the designer has selected on the map, several at once. They are held by identity,
// so a deletion or an Undo that renumbers entries never leaves the selection on the wrong one,
// and an entry that no longer exists simply drops out of it.

#include "model/entry.h"

#include <vector>

namespace grhw {

class Level;

class SelectionObserver
{
public:
    virtual ~SelectionObserver() = default;
    virtual void selectionChanged() = 0;
};

class EntrySelection
{
public:
    void addObserver(SelectionObserver *observer);
    void removeObserver(SelectionObserver *observer);

    // The selected entries that exist, by number, in increasing order.
    std::vector<int> entries(const Level &level) const;
    bool contains(const Level &level, int entry) const;
    bool isEmpty(const Level &level) const;

    // Each change is announced once, and only when the set changes.
    void select(const Level &level, const std::vector<int> &entries); // these alone
    void selectOnly(const Level &level, int entry) { select(level, {entry}); }
    void add(const Level &level, const std::vector<int> &entries);
    void toggle(const Level &level, int entry);
    void clear();

private:
    bool holds(EntryId id) const;
    void replace(std::vector<EntryId> ids);

    // In increasing order, each once: a paste or Select All selects nearly every entry at once,
    // and a sorted vector is built and searched without a node to allocate for each.
    std::vector<EntryId> ids_;
    std::vector<SelectionObserver *> observers_;
};

// Every entry of the level that has a shown marker, by number.
std::vector<int> entriesWithShownMarkers(const Level &level);
bool hasShownMarkers(const Level &level);

// A rectangle on the map in map units, as a selection rectangle spans it.
struct MapRect
{
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
};

// Every entry whose shown marker the rectangle touches (edges count), by number.
std::vector<int> entriesTouchedBy(const Level &level, MapRect rect);

} // namespace grhw
