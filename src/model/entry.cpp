#include "entry.h"

namespace grhw {

std::string_view fieldName(Field field)
{
    switch (field) {
    case Field::Type:
        return "CType";
    case Field::Rank:
        return "Rank";
    case Field::Team:
        return "Team";
    case Field::XPos:
        return "XPOS";
    case Field::ZPos:
        return "ZPOS";
    }
    return {};
}

std::string_view fieldLabel(Field field)
{
    switch (field) {
    case Field::Type:
        return "Type";
    case Field::Rank:
        return "Rank";
    case Field::Team:
        return "Team";
    case Field::XPos:
        return "X Pos";
    case Field::ZPos:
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
