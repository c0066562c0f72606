#pragma once

// Edit > Delete Entry: removes the current entry and closes the gap it leaves.

namespace grhw {

class Level;

// The current entry is 2 or higher (the Player cannot be deleted) and exists.
bool canDeleteCurrentEntry(const Level &level);

// Every later entry moves down one number with its texts and marker as they are, the count goes
// down by one, and the current entry keeps its number (or becomes the new last entry), its field
// group the one shown. Runs no rule and shows no message; does nothing when refused.
void deleteCurrentEntry(Level &level);

} // namespace grhw
