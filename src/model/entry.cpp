/*
 * Supplies the fixed words for fields and object types. Field words come from a table in the order
 * of the Field enum, so a new field needs its row at the same place; type words come from a
 * switch.
 */
#include "model/entry.h"

#include <array>

namespace grhw {

namespace {

struct FieldWords
{
    std::string_view name;
    std::string_view label;
};

// Indexed by fieldIndex().
constexpr std::array<FieldWords, 5> kFieldWords = {{
    {"CType", "Type"},
    {"Rank", "Rank"},
    {"Team", "Team"},
    {"XPOS", "X Pos"},
    {"ZPOS", "Z Pos"},
}};

} // namespace

std::string_view fieldName(Field field)
{
    return kFieldWords[fieldIndex(field)].name;
}

std::string_view fieldLabel(Field field)
{
    return kFieldWords[fieldIndex(field)].label;
}

std::string_view typeName(ObjectType type)
{
    // Without a default case, compilers can warn when a new type has no word here.
    switch (type) {
    case ObjectType::Player:
        return "Player";
    case ObjectType::Gunner:
        return "Gunner";
    case ObjectType::Bunker:
        return "Bunker";
    case ObjectType::None:
        break;
    }
    return "none";
}

} // namespace grhw
