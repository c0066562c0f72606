#pragma once

// The level as Undo puts it back: every entry's texts and marker, the two counters, which field
// groups are shown, and the palette. Entries are immutable shared records, so states taken one
// after another hold one copy of each entry that stayed the same.

#include "model/entry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace grhw {

class Level;

// One entry number's part of the level; either half may be missing (entry 1 always has texts).
struct EntryRecord
{
    std::optional<FieldTexts> texts;
    std::optional<Marker> marker;
    EntryId id = kNoEntryId;

    bool exists() const { return texts.has_value() || marker.has_value(); }
    bool operator==(const EntryRecord &) const = default;
};

using SharedEntryRecord = std::shared_ptr<const EntryRecord>;

// What the level holds besides its entries.
struct LevelFrame
{
    std::string entryCount;   // the caption of the entry count
    std::string currentEntry; // the caption of the current entry
    std::vector<int> shownGroups;
    ObjectType selectedOption = ObjectType::None;
    bool playerOptionEnabled = false;

    bool operator==(const LevelFrame &) const = default;
};

struct LevelState
{
    // Index = entry number, 0 unused (the template marker never changes); every other slot
    // holds a record, an empty one where the entry does not exist.
    std::vector<SharedEntryRecord> entries;
    LevelFrame frame;

    // The record of entry `number`; an empty record beyond the end.
    const EntryRecord &entry(int number) const;
    // Equal values, not merely shared records.
    bool operator==(const LevelState &other) const;
};

// The highest entry number that has a marker or a field group.
int highestEntry(const Level &level);

EntryRecord captureEntry(const Level &level, int entry);
LevelFrame captureFrame(const Level &level);
LevelState captureLevelState(const Level &level);

// Makes entry `entry` hold `record`, creating or destroying its marker and field group as
// needed. Texts are stored without running their rules; only what differs is touched.
void applyEntryRecord(Level &level, int entry, const EntryRecord &record);
// Shows exactly the frame's groups and puts back the counters and the palette.
void applyFrame(Level &level, const LevelFrame &frame);

// Puts the level into `state` through the level's own operations, so every view follows; runs
// no edit rule and shows no message. Entries the level already holds as they are stay untouched.
void restoreLevelState(Level &level, const LevelState &state);

} // namespace grhw
