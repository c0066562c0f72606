#pragma once

// The check's report as people and programs read it: lines in the form of compiler messages,
// "PATH:LINE: error: ...", that editors and build logs jump to, or one JSON document.

#include "leveltool/level_check.h"

#include <iosfwd>

namespace grhw {

// Each finding on a line of its own, then the summary; `quiet` leaves out the notes and the
// summary. Paths and texts are made printable.
void printTextReport(const CheckReport &report, bool quiet, std::ostream &out);

// One JSON document: every file, every finding with each of its parts, and the counts.
void printJsonReport(const CheckReport &report, std::ostream &out);

} // namespace grhw
