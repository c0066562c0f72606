#pragma once

// grhw-level renumber: closes the gaps in a folder's level numbers as the Levels panel's Close
// Gaps does, from the command line.

#include <iosfwd>
#include <string>

namespace grhw {

// Prints one "OLD -> NEW" line per rename that closes the gaps in `folder`; with `apply` does
// them as well, all or nothing. The exit status: kExitClean when printed, done or nothing to do,
// kExitProblems when refused or failed.
int renumberFolder(const std::string &folder, bool apply, std::ostream &out, std::ostream &err);

} // namespace grhw
