#pragma once

// File > New and the two Help texts. Save and Open live with the level files.

#include <string_view>

namespace grhw {

class Level;

namespace messages {
inline constexpr std::string_view kNothingToClear =
    "There is no Point to Starting a New Map at this stage.";
inline constexpr std::string_view kAbout =
    "This program is a Level Editor for Grimhollow (GRHW). Written for the level designers of "
    "Grimhollow, to place the Player, gunners and bunkers and save them as the game's level "
    "files.";
inline constexpr std::string_view kHelpMe =
    "Go help youself. In other word I can be botherd to do this bit yet";
} // namespace messages

// Removes every entry but field group 1 (which keeps its texts and visibility), resets both
// counters to 1 and the palette to an enabled, selected Player. Refused with a message while
// the Player is not placed.
void newLevel(Level &level);
// What New does once allowed, on any map: an empty one stays as it is.
void clearMap(Level &level);

void showAbout(Level &level);
void showHelp(Level &level);

} // namespace grhw
