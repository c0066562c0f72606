#pragma once

// The checks and corrections each field runs whenever its text changes. Only Level::setField
// runs them (the change rule); nothing calls them directly.

#include "entry.h"

#include <string_view>

namespace grhw {

class Level;

namespace messages {
inline constexpr std::string_view kFirstEntryMustBePlayer =
    "First Entry Must Always be 1.(ie Player)";
inline constexpr std::string_view kOnlyTypes123 =
    "Only Numbers 1,2 & 3 are valid entries. 1=Player, 2=Enemy, 3=Building";
inline constexpr std::string_view kOnlyFirstEntryIsPlayer = "Only First Entry Can be 1.";
inline constexpr std::string_view kRankZero =
    "Only Support numbers great than 1. Well actual it just doesn't support 0 (because it causes "
    "the game to try and divide by zero) and to tell the truth I have not tried negatives";
inline constexpr std::string_view kTeamOfPlayer =
    "Enemy must be on different team form the Player. Otherwise you can't shot each other";
inline constexpr std::string_view kCoordinateRange = "Coordinates can only go between 0-->10000";
} // namespace messages

void runEditRule(Level &level, int entry, Field field);

} // namespace grhw
