#pragma once

// Stepping through the entries with "--> Next" and "<-- Prev". Both read the two counters afresh,
// so a caller may set the current entry first (the map does, after placing or on a marker click).

namespace grhw {

class Level;

// The current entry as the number of its field group; 0 (no group) should the caption be none.
int currentEntryNumber(const Level &level);

void nextClick(Level &level); // step forward; nothing at the last entry
void prevClick(Level &level); // step back; nothing at entry 1

} // namespace grhw
