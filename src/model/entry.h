#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace grhw {

// The five fields of an entry, in the order a level file stores them.
enum class Field
{
    Type,
    Rank,
    Team,
    XPos,
    ZPos
};

inline constexpr std::array<Field, 5> kFieldsInFileOrder = {Field::Type, Field::Rank, Field::Team,
                                                            Field::XPos, Field::ZPos};

constexpr std::size_t fieldIndex(Field field)
{
    return static_cast<std::size_t>(field);
}

std::string_view fieldName(Field field);  // "CType", "Rank", "Team", "XPOS", "ZPOS": box names
std::string_view fieldLabel(Field field); // as the Tools window labels it: "Type" ... "X Pos"

// Object types: the code written into CType, the palette option and the picture.
enum class ObjectType
{
    None,
    Player,
    Gunner,
    Bunker
};

// "Player", "Gunner", "Bunker": the palette's captions and the markers' picture names; "none".
std::string_view typeName(ObjectType type);

// One entry's five texts, indexed by fieldIndex().
using FieldTexts = std::array<std::string, 5>;

struct FieldGroup
{
    FieldTexts texts;
    bool shown = false;

    bool operator==(const FieldGroup &) const = default;
};

// An entry's identity: given when the entry is made and kept while it is renumbered (a deletion
// below it, Undo, Redo), so whatever follows entries (a selection) never points at the wrong one.
// 0 is no entry. Ids are never given twice within one level's life.
using EntryId = unsigned long long;
inline constexpr EntryId kNoEntryId = 0;

// Map units are twips; the map spans 0..10000 on both axes, top growing downward.
inline constexpr double kMapSize = 10000.0;
// The Map window's drawing area, in twips: the window's 10000 x 10000 less its frame and title
// bar. A marker is dragged only within it.
inline constexpr float kMapAreaWidth = 9885.0F;
inline constexpr float kMapAreaHeight = 9600.0F;

// Every marker has the size of the Player's palette picture (41 x 43 pixels at 15 twips each).
inline constexpr float kMarkerWidth = 615.0F;
inline constexpr float kMarkerHeight = 645.0F;

struct Marker
{
    ObjectType picture = ObjectType::None;
    float left = 0.0F;
    float top = 0.0F;
    float width = 0.0F;
    float height = 0.0F;
    bool shown = false;
    bool enabled = false;

    bool operator==(const Marker &) const = default;
};

// Marker 0: never shown, never clicked; every new marker starts as a copy of it.
inline constexpr Marker kTemplateMarker{ObjectType::None, 9720.0F, 1920.0F, 495.0F,
                                        375.0F,           false,   false};

// Limits of the level.
inline constexpr double kPlacementLimit = 99; // placing stops once the count reads this
inline constexpr int kMaxLevelItems = 600;    // items Open takes: 100 entries
// An entry's items in a level file: its five fields and the empty item that separates it from
// the next (the last entry has none after it).
inline constexpr std::size_t kItemsPerEntry = 6;
// The entries those items hold.
inline constexpr int kMaxLevelEntries = (kMaxLevelItems + 1) / static_cast<int>(kItemsPerEntry);

} // namespace grhw
