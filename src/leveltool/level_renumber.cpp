/*
 * Closes the gaps in a folder's level numbers, or with `apply` false only shows the renames that
 * would do it. A listing error, a refused plan or a failed rename puts one message on `err` and
 * returns kExitProblems before anything reaches `out`.
 */
#include "leveltool/level_renumber.h"

#include "files/printable_text.h"
#include "leveltool/level_tool.h"

#include "levels/level_folder.h"
#include "levels/level_renumbering.h"

#include <optional>
#include <ostream>

namespace grhw {

int renumberFolder(const std::string &folder, bool apply, std::ostream &out, std::ostream &err)
{
    const LevelFolderListing listing = listLevelFolder(folder);
    if (listing.error) {
        err << "grhw-level: " << printable(folder) << ": cannot be read: " << *listing.error
            << "\n";
        return kExitProblems;
    }
    const RenumberPlan plan = closeGapsPlan(listing.rows);
    if (plan.refusal) {
        err << "grhw-level: " << printable(*plan.refusal) << "\n";
        return kExitProblems;
    }
    if (apply) {
        if (const std::optional<std::string> failed = applyRenames(folder, plan.renames)) {
            err << "grhw-level: " << printable(*failed) << "\n";
            return kExitProblems;
        }
    }
    // The same lines with or without `apply`; an empty plan prints none and still returns
    // kExitClean.
    for (const FileRename &rename : plan.renames) {
        out << printable(rename.from) << " -> " << printable(rename.to) << "\n";
    }
    out.flush();
    return kExitClean;
}

} // namespace grhw
