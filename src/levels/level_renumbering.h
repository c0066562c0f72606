#pragma once

// Renumbering the level files of a folder without ever losing one. A plan says which files get
// which names; each keeps its name but for the three digits of its level number. Applying a plan
// is all or nothing: no rename ever lands on a name that exists, a swap goes through temporary
// names in the same folder, and when one rename fails the ones done are taken back. Files
// without a level number are never in a plan.

#include "levels/level_folder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace grhw {

// One file's new name, both plain names in the folder.
struct FileRename
{
    std::string from;
    std::string to;

    bool operator==(const FileRename &) const = default;
};

// The renames that do what was asked (none when nothing needs to change), or why it is refused.
struct RenumberPlan
{
    std::vector<FileRename> renames;
    std::optional<std::string> refusal;
};

// `name` with its level number's digits made `number`'s.
std::string nameWithLevelNumber(const std::string &name, int number);

// The numbers from 001 without a gap, in the files' present order. Refused while two files
// share a number.
RenumberPlan closeGapsPlan(const std::vector<LevelFolderRow> &rows);

// The file of row `row` changes places with the row above (or below): it swaps numbers with a
// file there, or takes the number of a gap there. Nothing to do for a gap row and at the ends;
// refused where either number is shared by two files.
bool canMoveRow(const std::vector<LevelFolderRow> &rows, std::size_t row, int direction);
RenumberPlan moveRowPlan(const std::vector<LevelFolderRow> &rows, std::size_t row, int direction);
inline constexpr int kMoveUp = -1;
inline constexpr int kMoveDown = 1;

// "Rename 2 files to close the gaps? level004.txt → level003.txt, level005.txt → level004.txt"
std::string closeGapsQuestion(const std::vector<FileRename> &renames);

// Renames `from` to `to` (paths) unless `to` exists; 0 when done, else the error number.
using RenameCall = std::function<int(const std::string &from, const std::string &to)>;

// renameat2 with RENAME_NOREPLACE; where the file system refuses the flag, a link to the new
// name and the old one unlinked, which fails as well when the new name exists.
int renameWithoutReplacing(const std::string &from, const std::string &to);

// Does the renames in `folder` through `rename`. Nothing when all were done; otherwise the
// message saying which failed, every file having its old name again.
std::optional<std::string> applyRenames(const std::string &folder,
                                        const std::vector<FileRename> &renames,
                                        const RenameCall &rename = renameWithoutReplacing);

} // namespace grhw
