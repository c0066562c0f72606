#pragma once

// Building a level from the items of a level file onto an empty map: File > Open does it after
// reading and checking the file, and anything that needs the same level without windows (a check
// from the command line, undoing) does it the same way.

#include <array>
#include <string>
#include <vector>

namespace grhw {

class Level;

// The items as the level file reader gives them, cut to whole entries: entry i is items
// 6(i-1)+1 to 6(i-1)+5 (CType, Rank, Team, XPOS, ZPOS), the item after each entry but the last
// separates it from the next and is not read, so n entries are 6n-1 items. Items missing at the
// end read as empty texts.
//
// Shows the entry count first, then creates entry 1, 2, ... in turn, sets its five fields in file
// order through the change rule (so each field's edit rule runs and may correct it) and places its
// marker where the corrected coordinates say, with the picture its type gives. Leaves the palette
// as placing the Player does. The caller makes sure the map is empty.
void loadLevel(Level &level, const std::vector<std::string> &items);

// One entry as loading makes it: created, its five texts set in file order through the change
// rule, its marker shown where the corrected coordinates say with the picture its type gives.
void loadEntry(Level &level, int entry, const std::array<std::string, 5> &texts);

// Puts back on an empty map a level kept as its entries' texts (entry i at index i - 1), each
// text stored exactly as it stands, running no rule and showing no message: the markers where
// their coordinates say with the pictures their types give, as loading leaves them, entry 1's
// only when `playerPlaced` (its texts are kept either way), and the palette as placing leaves it.
void putBackLevel(Level &level, const std::vector<std::array<std::string, 5>> &entries,
                  bool playerPlaced);

} // namespace grhw
