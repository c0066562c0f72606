#pragma once

// grhw-level check: level files and folders of them checked as Open reads them and as the edit
// rules and Save judge their texts, without a window. Each problem is one line in the form
// editors and build logs parse, "PATH:LINE: what is wrong".

#include <optional>
#include <string>
#include <vector>

namespace grhw {

// What a check found, line by line, in the order it is printed.
struct CheckLine
{
    enum class Kind
    {
        Problem,
        Note // worth knowing, nothing wrong
    };
    Kind kind;
    std::string text;
};

struct CheckReport
{
    std::vector<CheckLine> lines;
    int levelFiles = 0;        // the files checked
    int filesWithProblems = 0; // of those
    int numberingProblems = 0; // of the folders' numbering
    int unreadableFolders = 0; // folders that could not be listed

    int problems() const;
    // "12 level files, 2 problems in 1 file"
    std::string summary() const;
};

// A file is checked as a level; a folder's *.txt files (any case, not in subfolders) are, and
// its numbering. Paths are shown as given.
CheckReport checkPaths(const std::vector<std::string> &paths);

// The level number in a file name: the last run of exactly three digits before the extension.
std::optional<int> levelNumberOfName(const std::string &fileName);

} // namespace grhw
