#pragma once

// Entries added after the last one from texts copied elsewhere (the clipboard), as loading makes
// entries: each field set through its rule, each marker shown where its corrected coordinates say.

#include "model/entry.h"

#include <vector>

namespace grhw {

class Level;

// A pasted marker stands this far right of and below where the copied one stood.
inline constexpr float kPasteOffset = 150.0F;

struct PastedEntries
{
    std::vector<int> entries; // the numbers of the entries added, in order
    int offered = 0;          // the entries that could have been pasted (the Player's left out)
};

// Whether the level can take pasted entries: the Player is on the map.
bool canPasteEntries(const Level &level);

// Adds `copied` after the entry count, leaving out every entry whose Type text is "1" (a level has
// one Player) and stopping where placement stops (kPlacementLimit entries). X Pos and Z Pos are
// written for the copied position moved by kPasteOffset, kept inside the drawing area. The last
// entry added becomes the current one. Nothing happens while the Player is not on the map.
PastedEntries pasteEntries(Level &level, const std::vector<FieldTexts> &copied);

} // namespace grhw
