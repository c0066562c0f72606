#pragma once

// What the tests of saves share: two levels a save replaces one another with, and what a save
// leaves in the level's folder and in the recovery folder.

#include "support/temp_folder.h"

#include "files/level_file_writer.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace grhw::testing {

// Two levels of different sizes, so that any mix of them is neither.
inline const std::string kOldLevel =
    levelFileBytes(std::vector<FieldTexts>{{"1", "1", "1", "1500", "8200"},
                                           {"2", "1", "2", "6000", "3000"},
                                           {"3", "2", "1", "7000", "4000"},
                                           {"4", "1", "3", "8000", "5000"}});
inline const std::string kNewLevel = levelFileBytes(
    std::vector<FieldTexts>{{"1", "1", "1", "1200", "9100"}, {"2", "3", "2", "6500", "3500"}});

// The temporary files of saves in `folder`.
inline std::set<std::string> temporaryNames(const TempFolder &folder)
{
    std::set<std::string> found;
    for (const std::string &name : folder.names()) {
        if (name.starts_with(".grhw-save-")) {
            found.insert(name);
        }
    }
    return found;
}

// The backups in a recovery folder, which may not exist yet.
inline std::size_t backupCount(const std::string &recovery)
{
    std::error_code ignored;
    std::size_t count = 0;
    for (const auto &item : std::filesystem::directory_iterator(recovery, ignored)) {
        count += item.path().extension() == ".backup" ? 1 : 0;
    }
    return count;
}

} // namespace grhw::testing
