#include "edit_rules.h"

#include "level.h"
#include "numbers.h"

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

void typeRule(Level &level, int entry)
{
    if (entry == 1) {
        // Entry 1 is the Player, whatever was typed.
        level.showMessage(messages::kFirstEntryMustBePlayer);
        level.setField(1, Field::Type, "1");
    }
    const double type = readLenient(level.field(entry, Field::Type));
    if (type < 1 || type > 3) {
        level.showMessage(messages::kOnlyTypes123);
        level.setField(entry, Field::Type, "2");
    }
    if (level.field(entry, Field::Type) == "1" && entry != 1) {
        level.showMessage(messages::kOnlyFirstEntryIsPlayer);
        level.setField(entry, Field::Type, "2");
    }
    // Only the exact codes choose a picture: '01' or '2.5' pass the range test but keep the old
    // one.
    const ObjectType picture = pictureOfTypeText(level.field(entry, Field::Type));
    if (picture != ObjectType::None) {
        level.setMarkerPicture(entry, picture);
    }
}

void rankRule(Level &level, int entry)
{
    // The game divides by the rank; zero is reported but left for the designer to fix.
    if (readLenient(level.field(entry, Field::Rank)) == 0.0) {
        level.showMessage(messages::kRankZero);
    }
}

void teamRule(Level &level, int entry)
{
    if (entry != 1 && level.field(entry, Field::Team) == level.field(1, Field::Team)) {
        level.showMessage(messages::kTeamOfPlayer);
        level.setField(entry, Field::Team, "2");
    }
}

// Reports and corrects a coordinate outside the map, then returns the value the field now holds.
double checkedCoordinate(Level &level, int entry, Field field)
{
    const double value = readLenient(level.field(entry, field));
    if (value < 0 || value > kMapSize) {
        level.showMessage(messages::kCoordinateRange);
        level.setField(entry, field, "10");
    }
    return readLenient(level.field(entry, field));
}

void xRule(Level &level, int entry)
{
    const double x = checkedCoordinate(level, entry, Field::XPos);
    level.setMarkerLeft(entry, static_cast<float>(x));
}

void zRule(Level &level, int entry)
{
    // Level Z grows upward from the map's bottom edge; the marker's top grows downward.
    const double z = checkedCoordinate(level, entry, Field::ZPos);
    level.setMarkerTop(entry, static_cast<float>(kMapSize - z));
}

} // namespace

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
