#pragma once

// What grhw-level check reports of one level, as a list of findings: the problems the one judge
// finds (levels/level_problems.h) with the file's lines they stand on. Reading the files, the
// folders' numbering and printing the report are the checker's (level_check.h).

#include "files/level_file_reader.h"
#include "levels/level_problems.h"

#include <optional>
#include <string>
#include <vector>

namespace grhw {

struct Finding
{
    std::string path; // as the report names the file (or folder), not yet made printable
    int line = 1;     // from 1; 1 for what concerns the whole file; 0 for a folder
    Severity severity = Severity::Error;
    int entry = 0;                   // from 1; 0 when it concerns no one entry
    std::string field;               // the field's label ("X Pos"), empty for none
    std::optional<std::string> text; // the field's text as read
    std::string message;
};

// Everything wrong with the level of `read`, the file the report calls `path`, as
// findLevelFileProblems finds it: in the order of their lines, file-wide ones first.
std::vector<Finding> levelFindings(const std::string &path, const LevelFileItems &read);

} // namespace grhw
