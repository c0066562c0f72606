#pragma once

// Edit > Delete Entry: removes the current entry, or the selected entries, and closes the gaps.

#include <vector>

namespace grhw {

class Level;

// The current entry is 2 or higher (the Player cannot be deleted) and exists.
bool canDeleteCurrentEntry(const Level &level);

// Every later entry moves down one number with its texts and marker as they are, the count goes
// down by one, and the current entry keeps its number (or becomes the new last entry), its field
// group the one shown. Runs no rule and shows no message; does nothing when refused.
void deleteCurrentEntry(Level &level);

// The entries of `entries` that can be deleted: those of number 2 or higher that exist.
std::vector<int> deletableEntries(const Level &level, const std::vector<int> &entries);
// Whether any of them can be, without listing them.
bool hasDeletableEntry(const Level &level, const std::vector<int> &entries);

// Deletes each deletable entry of `entries` as deleteCurrentEntry does one, the later entries
// moving down past every gap; the current entry becomes the lowest number deleted (or the new last
// entry), its group the one shown. Runs no rule and shows no message.
void deleteEntries(Level &level, const std::vector<int> &entries);

} // namespace grhw
