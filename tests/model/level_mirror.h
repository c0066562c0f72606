/*
 * Keeps a second copy of a level, filled from it once and from then on only through the observer
 * callbacks, so a change that was made but not announced shows up as a difference. A callback
 * raises the count and copies from the level just the part it names, while the counter and palette
 * callbacks copy the whole frame: both captions, the selected option and the player flag.
 * matchesLevel() reads the level afresh and compares. The level must outlive the mirror, which
 * holds a reference to it and unregisters in its destructor.
 */
#pragma once

#include "model/level.h"
#include "model/level_observer.h"
#include "model/level_state.h"

#include <map>

namespace grhw::testing {

// A view that copies into itself only what the level announces, as the windows do, and counts
// the announcements. Compared with the level afterwards, it shows whether every change was told.
class LevelMirror : public LevelObserver
{
public:
    explicit LevelMirror(Level &level) : level_(level)
    {
        // The copy is taken before registering, so count stays 0 until the first change after
        // construction.
        copyEntries(level_, groups, markers);
        copyFrame();
        level_.addObserver(this);
    }
    ~LevelMirror() override { level_.removeObserver(this); }
    LevelMirror(const LevelMirror &) = delete;
    LevelMirror &operator=(const LevelMirror &) = delete;

    void fieldGroupCreated(int entry) override
    {
        ++count, groups[entry] = *level_.fieldGroup(entry);
    }
    void fieldGroupDestroyed(int entry) override { ++count, groups.erase(entry); }
    void fieldGroupShownChanged(int entry) override
    {
        ++count;
        // at() throws when the group was never announced as created, so a missing creation fails
        // the test here instead of being papered over by a new element.
        groups.at(entry).shown = level_.fieldGroup(entry)->shown;
    }
    void fieldTextChanged(int entry, Field field) override
    {
        ++count;
        groups.at(entry).texts[fieldIndex(field)] = level_.field(entry, field);
    }
    void markerCreated(int entry) override { ++count, markers[entry] = *level_.marker(entry); }
    void markerDestroyed(int entry) override { ++count, markers.erase(entry); }
    void markerChanged(int entry) override { ++count, markers.at(entry) = *level_.marker(entry); }
    void counterChanged(Counter) override { ++count, copyFrame(); }
    void paletteChanged() override { ++count, copyFrame(); }

    // True when the mirror holds what the level holds.
    bool matchesLevel() const
    {
        std::map<int, FieldGroup> levelGroups;
        std::map<int, Marker> levelMarkers;
        copyEntries(level_, levelGroups, levelMarkers);
        return groups == levelGroups && markers == levelMarkers &&
               entryCount == level_.counterCaption(Counter::EntryCount) &&
               currentEntry == level_.counterCaption(Counter::CurrentEntry) &&
               selected == level_.selectedOption() &&
               playerEnabled == level_.isPlayerOptionEnabled();
    }

    std::map<int, FieldGroup> groups;
    std::map<int, Marker> markers;
    std::string entryCount;
    std::string currentEntry;
    ObjectType selected = ObjectType::None;
    bool playerEnabled = false;
    int count = 0; // announcements received

private:
    static void copyEntries(const Level &level, std::map<int, FieldGroup> &groups,
                            std::map<int, Marker> &markers)
    {
        // Starts at 1: marker 0 is the template, not an entry, and is left out on both sides of
        // the comparison.
        for (int entry = 1; entry <= highestEntry(level); ++entry) {
            if (const FieldGroup *group = level.fieldGroup(entry)) {
                groups[entry] = *group;
            }
            if (const Marker *marker = level.marker(entry)) {
                markers[entry] = *marker;
            }
        }
    }

    void copyFrame()
    {
        entryCount = level_.counterCaption(Counter::EntryCount);
        currentEntry = level_.counterCaption(Counter::CurrentEntry);
        selected = level_.selectedOption();
        playerEnabled = level_.isPlayerOptionEnabled();
    }

    Level &level_;
};

} // namespace grhw::testing
