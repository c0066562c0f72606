#pragma once

// grhw-level check: level files and folders of them checked as Open reads them and as the edit
// rules and Save judge their texts, and the folders' numbering as the game loads it, without a
// window. The report is a list of findings in the order it is printed (check_report.h prints
// it).

#include "leveltool/level_findings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace grhw {

// The name the report gives the level read from standard input ("-" on the command line).
inline constexpr std::string_view kStandardInputName = "<stdin>";

struct CheckedFile
{
    std::string path;         // as the report names it
    std::optional<int> level; // the level number of its name, in a folder
    bool checked = true;      // false for a *.txt file in a folder that holds no level
};

struct CheckReport
{
    std::vector<CheckedFile> files;
    std::vector<Finding> findings;
    // The PATHs given that do not exist or cannot be listed at all: "PATH: the system's reason".
    std::vector<std::string> pathErrors;

    int levelFiles() const; // the files checked
    ProblemCounts counts() const;
    int count(Severity severity) const { return counts().of(severity); }
    int problems() const { return counts().problems(); } // errors and warnings
    // "12 level files, no problems", "5 level files, 3 errors and 1 warning in 2 files"
    std::string summary() const;
};

// Reads the level that "-" names, from standard input.
using StandardInputReader = std::function<LevelFileItems()>;

// A file is checked as a level (whatever its name); "-" is the level on standard input. A
// folder has each of its *.txt files (any case, not in subfolders) with a level number in its
// name checked, and their numbering; each one without is one note. The files are read in
// parallel; the report keeps the order of the paths, and of the names in each folder.
CheckReport checkPaths(const std::vector<std::string> &paths,
                       const StandardInputReader &readStandardInput);

} // namespace grhw
