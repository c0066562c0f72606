// grhw-level check on 10,000 level files of 100 entries (599 lines each) next to the least a
// program that reads them all does: `find DIR -name '*.txt' -exec wc -l {} +` on the same
// files. The levels stand in 20 folders of 500 (the game numbers levels with three digits, so
// one folder holds at most 999 without a numbering problem), all in one folder that find
// walks; the check is given the 20 folders. Each process's output goes to /dev/null. Each
// iteration runs both, by turns, the floor first on even iterations: the time is the check's,
// `floor_ms` the floor's mean and `ratio` the median of the iterations' ratios.

#include "support/sample_level.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int kFolders = 20;
constexpr int kLevelsPerFolder = 500;
constexpr int kEntries = 100;

// The levels, written by the editor's own writer, in a fresh folder under the system's
// temporary folder ($TMPDIR picks another file system); removed at the end.
class LevelTree
{
public:
    LevelTree()
    {
        std::string name = (std::filesystem::temp_directory_path() / "grhw-check-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        root_ = name;
        const std::string bytes = grhw::testing::sampleLevelFile(kEntries);
        for (int folder = 1; folder <= kFolders; ++folder) {
            char folderName[16];
            std::snprintf(folderName, sizeof folderName, "world-%02d", folder);
            const std::filesystem::path path = root_ / folderName;
            std::filesystem::create_directory(path);
            folders_.push_back(path.string());
            for (int level = 1; level <= kLevelsPerFolder; ++level) {
                char fileName[16];
                std::snprintf(fileName, sizeof fileName, "%03d.txt", level);
                std::ofstream(path / fileName, std::ios::binary) << bytes;
            }
        }
    }
    ~LevelTree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    LevelTree(const LevelTree &) = delete;
    LevelTree &operator=(const LevelTree &) = delete;

    std::string root() const { return root_.string(); }
    const std::vector<std::string> &folders() const { return folders_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> folders_;
};

// The wall time of one run of `words` (found on PATH), its output thrown away.
double secondsOfRun(const std::vector<std::string> &words)
{
    std::vector<char *> argv;
    for (const std::string &word : words) {
        argv.push_back(const_cast<char *>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + words.front());
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(words.front() + " failed");
    }
    return took.count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void checkNextToFindWc(benchmark::State &state)
{
    try {
        const LevelTree tree;
        std::vector<std::string> check{GRHW_LEVEL_TOOL, "check", "--quiet"};
        check.insert(check.end(), tree.folders().begin(), tree.folders().end());
        const std::vector<std::string> floor{"find", tree.root(), "-name", "*.txt", "-exec",
                                             "wc",   "-l",        "{}",    "+"};
        // Once each, so both find the files in the page cache.
        secondsOfRun(check);
        secondsOfRun(floor);
        std::vector<double> ratios;
        double floorSeconds = 0;
        bool floorFirst = true;
        for (auto _ : state) {
            double checkTook = 0;
            double floorTook = 0;
            if (floorFirst) {
                floorTook = secondsOfRun(floor);
                checkTook = secondsOfRun(check);
            } else {
                checkTook = secondsOfRun(check);
                floorTook = secondsOfRun(floor);
            }
            floorFirst = !floorFirst;
            state.SetIterationTime(checkTook);
            ratios.push_back(checkTook / floorTook);
            floorSeconds += floorTook;
        }
        state.counters["floor_ms"] =
            benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = median(ratios);
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}

BENCHMARK(checkNextToFindWc)
    ->Name("CheckTenThousandLevels/NextToFindWc")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();
