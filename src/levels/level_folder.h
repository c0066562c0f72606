#pragma once

// A folder of level files as the game sees it: the game loads the levels in the order of the
// three-digit numbers in their names and needs them from 001 on without a gap. The editor's
// Levels panel and `grhw-level` list a folder this one way, and judge each level as the
// Problems list would judge it once opened.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

// The one rule for a file's level number: the last run of exactly three digits in its name
// before the extension ("level012.txt" is 12, "a1234.txt" has none).
std::optional<int> levelNumberOfName(std::string_view fileName);
// Where those three digits begin in the name.
std::optional<std::size_t> levelNumberPosition(std::string_view fileName);
// 12 as "012".
std::string levelNumberText(int number);
// Whether the name ends in ".txt" in any case, as level files do.
bool hasLevelExtension(std::string_view fileName);

// One row of the folder in the game's order: a level file, or a number no file has.
struct LevelFolderRow
{
    enum class Kind
    {
        File,
        Gap
    };
    Kind kind = Kind::File;
    int number = 0;
    std::string name;       // the file's name; empty for a gap
    bool duplicate = false; // another file has the same number

    bool isFile() const { return kind == Kind::File; }
    bool operator==(const LevelFolderRow &) const = default;
};

// The rows of these file names (plain names, not paths): the numbered ones by number, files of
// one number by name, and a gap row for each number from 001 to the highest that no file has.
// Names without a level number are no rows.
std::vector<LevelFolderRow> levelFolderRows(std::vector<std::string> names);

struct LevelFolderListing
{
    std::vector<LevelFolderRow> rows;
    std::optional<std::string> error; // why the folder could not be read
};

// The regular *.txt files of `folder` (not of its subfolders) as rows.
LevelFolderListing listLevelFolder(const std::string &folder);

// The folder's file `name` as a path.
std::string pathInFolder(const std::string &folder, const std::string &name);

// A level file as `grhw-level check` judges it (levels/level_problems.h): its entry count and
// its errors and warnings, its folder's numbering left out. A file Open refuses counts as one
// error, Open's message saying why, and no entries.
struct LevelFileSummary
{
    int entries = 0;
    int errors = 0;
    int warnings = 0;
    std::optional<std::string> refusal;

    bool operator==(const LevelFileSummary &) const = default;
};

LevelFileSummary summarizeLevelFile(const std::string &path);

} // namespace grhw
