#pragma once

// The list of recent files as tests and benchmarks hand it to the editor: kept in memory for the
// run only, never in the user's settings.

#include "document/recent_files.h"

#include <string>
#include <vector>

namespace grhw::testing {

// Keeps the list of recent files for the test's run only, never in the user's settings.
class MemoryRecentFilesStore : public RecentFilesStore
{
public:
    std::vector<std::string> load() override { return paths; }
    void save(const std::vector<std::string> &saved) override { paths = saved; }

    std::vector<std::string> paths;
};

} // namespace grhw::testing
