#include "level_renumber.h"

#include "level_tool.h"

#include "levelfile/level_folder.h"
#include "levelfile/level_renumbering.h"

#include <optional>
#include <ostream>

namespace grhw {

int renumberCommand(const std::vector<std::string> &arguments, std::ostream &out,
                    std::ostream &err,
                    int (*usageError)(std::ostream &err, const std::string &why))
{
    bool apply = false;
    bool optionsEnd = false;
    std::optional<std::string> folder;
    for (const std::string &argument : arguments) {
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && argument == "--apply") {
            apply = true;
        } else if (!optionsEnd && argument.size() > 1 && argument.front() == '-') {
            return usageError(err, "unknown option for renumber: " + argument);
        } else if (folder) {
            return usageError(err, "renumber takes one FOLDER");
        } else {
            folder = argument;
        }
    }
    if (!folder) {
        return usageError(err, "renumber needs a FOLDER");
    }
    const LevelFolderListing listing = listLevelFolder(*folder);
    if (listing.error) {
        err << "grhw-level: " << *folder << ": cannot be read: " << *listing.error << "\n";
        return kExitProblems;
    }
    const RenumberPlan plan = closeGapsPlan(listing.rows);
    if (plan.refusal) {
        err << "grhw-level: " << *plan.refusal << "\n";
        return kExitProblems;
    }
    if (apply) {
        if (const std::optional<std::string> failed = applyRenames(*folder, plan.renames)) {
            err << "grhw-level: " << *failed << "\n";
            return kExitProblems;
        }
    }
    for (const FileRename &rename : plan.renames) {
        out << rename.from << " -> " << rename.to << "\n";
    }
    out.flush();
    return kExitClean;
}

} // namespace grhw
