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

} // namespace grhw
