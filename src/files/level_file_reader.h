#pragma once

// Reading level files as a sequence of items.
//
// A file is a sequence of lines; CR LF, a lone LF and a lone CR each end a line, and the last
// line needs no line end. A comma ends an item within a line, so a line holds one item more
// than it holds commas, and an empty line is one empty item. Like a line end, a comma at the
// very end of the file ends the last item and starts no other. An item that begins with a double
// quote runs to the next double quote on its line: the quotes are dropped, a comma between them
// is kept, and any text after the closing quote up to the item's end is kept as written. A
// double quote with no partner on its line is an ordinary character, so a stray quote never
// swallows the lines after it. Blanks are never trimmed.
//
// Characters are decoded one sequence at a time: each well-formed UTF-8 sequence as UTF-8, each
// byte that is not part of one as its Latin-1 character. A UTF-8 byte-order mark at the start is
// dropped. A file that starts with a UTF-16 byte-order mark (either byte order) is read as
// UTF-16 text.

#include "files/file_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

std::vector<std::string> readLevelItems(std::string_view bytes);

// The items with, for each, the file's line (from 1) it stands on; an item never spans lines.
struct LevelItems
{
    std::vector<std::string> items;
    std::vector<int> lines;
    bool readAsLatin1 = false; // some bytes were no UTF-8 sequence, each taken as Latin-1
};

LevelItems readLevelItemsWithLines(std::string_view bytes);

// A file's items, or, where the file could not be read, no items and why.
struct [[nodiscard]] LevelFileItems : LevelItems
{
    std::optional<FileError> error;
};

LevelFileItems readLevelFile(const std::string &path);
// The same of what the open file `fd` gives until its end (standard input, say).
LevelFileItems readLevelFrom(int fd);

// What keeps a list of items from being a level: entry i takes items 6(i-1)+1 .. 6(i-1)+5, the
// item after them separates it from the next entry.
enum class ItemCountProblem
{
    Empty, // no items, or only empty ones that give no whole entry
    NotWholeEntries,
    TooManyItems // above kMaxLevelItems
};

struct ItemCount
{
    // The items that make up the level: empty items at the very end are dropped as far as
    // needed, and no further, to give a whole number of entries (a blank line left at the end
    // by hand editing, while a last field that is empty stays).
    std::size_t used = 0;
    int entries = 0;
    std::optional<ItemCountProblem> problem;
};

ItemCount countEntries(const std::vector<std::string> &items);

} // namespace grhw
