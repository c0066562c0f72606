#include "entry.h"

namespace grhw {

std::string_view fieldName(Field field)
{
    switch (field) {
    case Field::CType:
        return "CType";
    case Field::Rank:
        return "Rank";
    case Field::Team:
        return "Team";
    case Field::XPOS:
        return "XPOS";
    case Field::ZPOS:
        return "ZPOS";
    }
    return {};
}

std::string_view fieldLabel(Field field)
{
    switch (field) {
    case Field::CType:
        return "Type";
    case Field::Rank:
        return "Rank";
    case Field::Team:
        return "Team";
    case Field::XPOS:
        return "X Pos";
    case Field::ZPOS:
        return "Z Pos";
    }
    return {};
}

std::string_view typeName(ObjectType type)
{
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
