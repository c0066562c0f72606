/*
 * Works out new names for level files and carries the renames out. The planning functions only
 * read the rows of a folder listing and return a list of renames or a refusal, so a plan can be
 * shown as a question before the disk is touched. applyRenames then works through the list with a
 * rename call that the caller may replace, and on a failure goes back over the finished steps.
 * Plans hold plain names; the folder is put in front just before each rename. Rows must be in
 * listing order, since closing gaps and moving both rely on it.
 */
#include "levels/level_renumbering.h"
#include "levels/message_text.h"

#include "files/system_reason.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace grhw {
namespace {

// "a", "b" and "c"
std::string quotedList(const std::vector<std::string> &names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Two names are joined by " and " alone; with three, the first pair gets a comma.
        list += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        list += inQuotes(names[i]);
    }
    return list;
}

std::string duplicateRefusal(const std::vector<LevelFolderRow> &rows, int number)
{
    std::vector<std::string> names;
    for (const LevelFolderRow &row : rows) {
        if (row.isFile() && row.number == number) {
            names.push_back(row.name);
        }
    }
    return "Level " + levelNumberText(number) + " cannot be renumbered: " + quotedList(names) +
           " have the same number. Give one of them another number first.";
}

RenumberPlan refused(std::string why)
{
    return {{}, std::move(why)};
}

} // namespace

std::string nameWithLevelNumber(const std::string &name, int number)
{
    const std::optional<std::size_t> at = levelNumberPosition(name);
    if (!at) {
        return name;
    }
    // Exactly three characters are exchanged and the rest stays: "level012b.txt" with 7 becomes
    // "level007b.txt".
    return name.substr(0, *at) + levelNumberText(number) + name.substr(*at + 3);
}

RenumberPlan closeGapsPlan(const std::vector<LevelFolderRow> &rows)
{
    RenumberPlan plan;
    // Counts files and not gap rows: files 002 and 005 become 001 and 002. It moves on even past a
    // file that already has the right number and needs no rename.
    int next = 1;
    for (const LevelFolderRow &row : rows) {
        if (!row.isFile()) {
            continue;
        }
        if (row.duplicate) {
            return refused(duplicateRefusal(rows, row.number));
        }
        if (row.number != next) {
            plan.renames.push_back({row.name, nameWithLevelNumber(row.name, next)});
        }
        ++next;
    }
    return plan;
}

bool canMoveRow(const std::vector<LevelFolderRow> &rows, std::size_t row, int direction)
{
    if (row >= rows.size() || !rows[row].isFile()) {
        return false;
    }
    // The row is known to exist here, so any row but the first can go up and any but the last can
    // go down. moveRowPlan relies on this when it indexes the neighbour.
    return direction < 0 ? row > 0 : row + 1 < rows.size();
}

RenumberPlan moveRowPlan(const std::vector<LevelFolderRow> &rows, std::size_t row, int direction)
{
    if (!canMoveRow(rows, row, direction)) {
        return {};
    }
    const LevelFolderRow &moved = rows[row];
    const LevelFolderRow &neighbour = rows[direction < 0 ? row - 1 : row + 1];
    for (const LevelFolderRow *file : {&moved, &neighbour}) {
        if (file->isFile() && file->duplicate) {
            return refused(duplicateRefusal(rows, file->number));
        }
    }
    RenumberPlan plan;
    // Only numbers change hands, not names: "a003.txt" moved up past "b002.txt" gives "a002.txt"
    // and "b003.txt". A gap has no file, so then this is the only rename.
    plan.renames.push_back({moved.name, nameWithLevelNumber(moved.name, neighbour.number)});
    if (neighbour.isFile()) {
        plan.renames.push_back({neighbour.name, nameWithLevelNumber(neighbour.name, moved.number)});
    }
    return plan;
}

std::string closeGapsQuestion(const std::vector<FileRename> &renames)
{
    std::string text = "Rename " + std::to_string(renames.size()) +
                       (renames.size() == 1 ? " file" : " files") + " to close the gaps? ";
    for (std::size_t i = 0; i < renames.size(); ++i) {
        text += (i == 0 ? "" : ", ") + renames[i].from + " \u2192 " + renames[i].to;
    }
    return text;
}

int renameWithoutReplacing(const std::string &from, const std::string &to)
{
    // The kernel tests for the new name and renames in one step, so a file that appears there in
    // the meantime is not replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Other errors, such as EEXIST for a name already taken, are real answers and must not lead to
    // a second attempt.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return errno;
    }
    // The file system does not take the flag: a second name, which link never puts over an
    // existing one, then the first name removed.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    if (::unlink(from.c_str()) != 0) {
        // Kept before the next call can overwrite errno. The file has both names at this point;
        // removing the new one leaves it under its old name.
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

std::optional<std::string> applyRenames(const std::string &folder,
                                        const std::vector<FileRename> &renames,
                                        const RenameCall &rename)
{
    // Where a new name is the present one of a file renamed later (a swap), every file goes to
    // a temporary name first, then to its new one.
    bool throughTemporary = false;
    std::set<std::string> laterSources;
    // Walking backwards means laterSources holds just the files renamed after this step. Renaming
    // 002 to 001 and then 003 to 002 needs no temporary names, because 002 is free by then;
    // swapping 001 and 002 does.
    for (auto step = renames.rbegin(); step != renames.rend(); ++step) {
        throughTemporary = throughTemporary || laterSources.count(step->to) != 0;
        laterSources.insert(step->from);
    }
    std::vector<FileRename> steps;
    if (throughTemporary) {
        for (const FileRename &step : renames) {
            // All files leave their old names before any takes a new one. The temporary name does
            // not end in ".txt", so a folder listing passes over it.
            steps.push_back({step.from, "." + step.from + ".renumbering"});
        }
        for (const FileRename &step : renames) {
            steps.push_back({"." + step.from + ".renumbering", step.to});
        }
    } else {
        steps = renames;
    }

    for (std::size_t done = 0; done < steps.size(); ++done) {
        const FileRename &step = steps[done];
        const int error = rename(pathInFolder(folder, step.from), pathInFolder(folder, step.to));
        if (error == 0) {
            continue;
        }
        std::string message = "The levels could not be renumbered: " + inQuotes(step.from) +
                              " could not be renamed to " + inQuotes(step.to) + ": " +
                              systemReason(error) + ".";
        std::string notBack;
        // Starts at the step before the failed one and goes backwards. After 002 to 001 and 003 to
        // 002, the name 002 is free again only once the second rename is undone.
        for (std::size_t undo = done; undo-- > 0;) {
            const FileRename &back = steps[undo];
            // A failure here is noted and the loop goes on, so that as many files as possible get
            // their old names back.
            if (const int undoError =
                    rename(pathInFolder(folder, back.to), pathInFolder(folder, back.from))) {
                notBack += " " + inQuotes(back.to) + " could not be given its old name " +
                           inQuotes(back.from) + " again: " + systemReason(undoError) + ".";
            }
        }
        return message + (notBack.empty() ? " Every file has its old name again." : notBack);
    }
    return std::nullopt;
}

} // namespace grhw
