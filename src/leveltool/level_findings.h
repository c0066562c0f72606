#pragma once

// What grhw-level check finds in one level, as a list of findings: the one place that turns a
// level read from its file into what is wrong with it. Reading the files, the folders'
// numbering and printing the report are the checker's (level_check.h).

#include "files/level_file_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

enum class Severity
{
    Error,   // the game cannot use it, or Save would refuse it
    Warning, // it loads, but is suspect
    Note     // information, nothing wrong
};

std::string_view severityWord(Severity severity); // "error", "warning", "note"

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

// Everything wrong with the level of `read`, the file the report calls `path`: Open's refusal
// (then nothing else), bytes read as Latin-1, and the level's problems as the editor's list
// finds them (levels/level_problems.h) on each text as it stands in the file, with the
// markers where Open places them. In the order of their lines, file-wide ones first.
std::vector<Finding> levelFindings(const std::string &path, const LevelFileItems &read);

} // namespace grhw
