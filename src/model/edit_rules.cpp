#include "model/edit_rules.h"

#include "model/level.h"
#include "model/numbers.h"

#include <string>
#include <vector>

namespace grhw {
namespace {

// Every step reads the field anew: a rule nested in an earlier step's set may have changed it.

ObjectType pictureOfTypeText(const std::string &text)
{
    if (text == "1") {
        return ObjectType::Player;
    }
    if (text == "2") {
        return ObjectType::Gunner;
    }
    if (text == "3") {
        return ObjectType::Bunker;
    }
    return ObjectType::None;
}

// Shows the finding's message and sets its correction, if it has one.
void apply(Level &level, int entry, Field field, const std::optional<RuleFinding> &finding)
{
    if (!finding) {
        return;
    }
    level.showMessage(finding->message);
    if (finding->correction) {
        level.setField(entry, field, std::string(*finding->correction));
    }
}

void typeRule(Level &level, int entry)
{
    apply(level, entry, Field::Type, typeOnFirstEntry(entry));
    apply(level, entry, Field::Type, typeOutsideCodes(level.field(entry, Field::Type)));
    apply(level, entry, Field::Type,
          playerTypeOffFirstEntry(entry, level.field(entry, Field::Type)));
    // Only the exact codes choose a picture: '01' or '2.5' pass the range test but keep the old
    // one.
    const ObjectType picture = pictureOfTypeText(level.field(entry, Field::Type));
    if (picture != ObjectType::None) {
        level.setMarkerPicture(entry, picture);
    }
}

void rankRule(Level &level, int entry)
{
    apply(level, entry, Field::Rank, rankOfZero(level.field(entry, Field::Rank)));
}

void teamRule(Level &level, int entry)
{
    apply(level, entry, Field::Team,
          teamOfPlayer(entry, level.field(entry, Field::Team), level.field(1, Field::Team)));
}

// Reports and corrects a coordinate outside the map, then returns the value the field now holds.
double checkedCoordinate(Level &level, int entry, Field field)
{
    apply(level, entry, field, coordinateOffMap(level.field(entry, field)));
    return readLenient(level.field(entry, field));
}

void xRule(Level &level, int entry)
{
    const double x = checkedCoordinate(level, entry, Field::XPos);
    level.setMarkerLeft(entry, nearestFloat(x));
}

void zRule(Level &level, int entry)
{
    // Level Z grows upward from the map's bottom edge; the marker's top grows downward.
    const double z = checkedCoordinate(level, entry, Field::ZPos);
    level.setMarkerTop(entry, nearestFloat(kMapSize - z));
}

} // namespace

std::optional<RuleFinding> typeOnFirstEntry(int entry)
{
    // Entry 1 is the Player, whatever was typed.
    if (entry == 1) {
        return RuleFinding{messages::kFirstEntryMustBePlayer, "1"};
    }
    return std::nullopt;
}

std::optional<RuleFinding> typeOutsideCodes(std::string_view type)
{
    const double code = readLenient(type);
    if (code < 1 || code > 3) {
        return RuleFinding{messages::kOnlyTypes123, "2"};
    }
    return std::nullopt;
}

std::optional<RuleFinding> playerTypeOffFirstEntry(int entry, std::string_view type)
{
    if (type == "1" && entry != 1) {
        return RuleFinding{messages::kOnlyFirstEntryIsPlayer, "2"};
    }
    return std::nullopt;
}

std::optional<RuleFinding> rankOfZero(std::string_view rank)
{
    // The game divides by the rank; zero is reported but left for the designer to fix.
    if (readLenient(rank) == 0.0) {
        return RuleFinding{messages::kRankZero, std::nullopt};
    }
    return std::nullopt;
}

std::optional<RuleFinding> teamOfPlayer(int entry, std::string_view team,
                                        std::string_view playerTeam)
{
    if (entry != 1 && team == playerTeam) {
        return RuleFinding{messages::kTeamOfPlayer, "2"};
    }
    return std::nullopt;
}

std::optional<RuleFinding> coordinateOffMap(std::string_view coordinate)
{
    const double value = readLenient(coordinate);
    if (value < 0 || value > kMapSize) {
        return RuleFinding{messages::kCoordinateRange, "10"};
    }
    return std::nullopt;
}

std::optional<RuleFinding> editRuleFinding(int entry, Field field, std::string_view text,
                                           std::string_view playerTeam)
{
    std::vector<std::optional<RuleFinding>> conditions;
    switch (field) {
    case Field::Type:
        conditions = {typeOnFirstEntry(entry), typeOutsideCodes(text),
                      playerTypeOffFirstEntry(entry, text)};
        break;
    case Field::Rank:
        conditions = {rankOfZero(text)};
        break;
    case Field::Team:
        conditions = {teamOfPlayer(entry, text, playerTeam)};
        break;
    case Field::XPos:
    case Field::ZPos:
        conditions = {coordinateOffMap(text)};
        break;
    }
    for (const std::optional<RuleFinding> &finding : conditions) {
        if (finding && finding->correction != text) {
            return finding;
        }
    }
    return std::nullopt;
}

void runEditRule(Level &level, int entry, Field field)
{
    switch (field) {
    case Field::Type:
        typeRule(level, entry);
        break;
    case Field::Rank:
        rankRule(level, entry);
        break;
    case Field::Team:
        teamRule(level, entry);
        break;
    case Field::XPos:
        xRule(level, entry);
        break;
    case Field::ZPos:
        zRule(level, entry);
        break;
    }
}

} // namespace grhw
