#pragma once

// grhw-level renumber: closes the gaps in a folder's level numbers as the Levels panel's Close
// Gaps does, from the command line.

#include <iosfwd>
#include <string>
#include <vector>

namespace grhw {

// `arguments` are those after "renumber": FOLDER and --apply. Prints one "OLD -> NEW" line per
// rename; with --apply does them as well, all or nothing. The exit status: kExitClean when
// printed, done or nothing to do, kExitProblems when refused or failed, kExitUsage for a usage
// error (`usageError` prints it).
int renumberCommand(const std::vector<std::string> &arguments, std::ostream &out,
                    std::ostream &err,
                    int (*usageError)(std::ostream &err, const std::string &why));

} // namespace grhw
