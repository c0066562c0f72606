#pragma once

// The checks and corrections each field runs whenever its text changes. Only Level::setField
// runs them (the change rule). The conditions they test are also offered on their own, on a
// text as it stands, so that a level file can be checked without loading it.

#include "model/entry.h"

#include <optional>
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

// What a condition of an edit rule finds wrong with a text: the message the rule shows and, when
// the rule corrects the text, the text it sets instead.
struct RuleFinding
{
    std::string_view message;
    std::optional<std::string_view> correction;
};

// The conditions, one per check a rule makes, in the order the rules make them.
std::optional<RuleFinding> typeOnFirstEntry(int entry); // entry 1 is always made the Player
std::optional<RuleFinding> typeOutsideCodes(std::string_view type);
std::optional<RuleFinding> playerTypeOffFirstEntry(int entry, std::string_view type);
std::optional<RuleFinding> rankOfZero(std::string_view rank);
std::optional<RuleFinding> teamOfPlayer(int entry, std::string_view team,
                                        std::string_view playerTeam);
std::optional<RuleFinding> coordinateOffMap(std::string_view coordinate);

// What the rule of `field` finds wrong with `text` on `entry`, the Player's team being
// `playerTeam`: the first of its conditions that holds and would change the text or leaves it to
// the designer. A correction to the very text it corrects (entry 1's type "1") is no finding.
std::optional<RuleFinding> editRuleFinding(int entry, Field field, std::string_view text,
                                           std::string_view playerTeam);

} // namespace grhw
