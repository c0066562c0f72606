// Start-up of grhw-editor against a bare Qt program of two empty windows (and the same with one
// text label, to show what the first text costs): the time from starting the process to both
// windows painted and the program idle, and the process's peak resident memory. Each program
// reports the moment it went idle and quits. StartUp/EditorNextToOneLabel runs the editor and
// the floor with a label by turns and gives their ratios.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    double secondsToIdle;
    double peakBytes;
};

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            throw std::runtime_error("cannot read the program's output");
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

Run runOnce(const char *program)
{
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char *argv[] = {const_cast<char *>(program), nullptr};

    const std::int64_t started = steadyNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error(std::string("cannot start ") + program);
    }
    const std::string idleAt = readAll(out[0]);
    close(out[0]);

    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || idleAt.empty()) {
        throw std::runtime_error(std::string(program) + " did not reach idle and quit");
    }
    return {static_cast<double>(std::stoll(idleAt) - started) / 1e9,
            static_cast<double>(usage.ru_maxrss) * 1024.0};
}

void startUp(benchmark::State &state, const char *program)
{
    double peakBytes = 0;
    for (auto _ : state) {
        try {
            const Run run = runOnce(program);
            state.SetIterationTime(run.secondsToIdle);
            peakBytes += run.peakBytes;
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    state.counters["peak_rss"] = benchmark::Counter(peakBytes, benchmark::Counter::kAvgIterations,
                                                    benchmark::Counter::kIs1024);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The editor and the floor with one label by turns, the floor first on even iterations: the
// machine's drift over a run falls on both alike, so the ratios hold where the separate figures
// move. The iteration's time is the editor's; `ratio` and `rss_ratio` are the medians of the
// iterations' ratios, which a single slow start cannot move.
void editorNextToOneLabel(benchmark::State &state)
{
    std::vector<double> timeRatios;
    std::vector<double> peakRatios;
    double floorSeconds = 0;
    double editorPeak = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        try {
            Run editor{};
            Run floor{};
            if (floorFirst) {
                floor = runOnce(GRHW_BARE_WINDOWS_TEXT);
                editor = runOnce(GRHW_EDITOR_STARTUP);
            } else {
                editor = runOnce(GRHW_EDITOR_STARTUP);
                floor = runOnce(GRHW_BARE_WINDOWS_TEXT);
            }
            floorFirst = !floorFirst;
            state.SetIterationTime(editor.secondsToIdle);
            timeRatios.push_back(editor.secondsToIdle / floor.secondsToIdle);
            peakRatios.push_back(editor.peakBytes / floor.peakBytes);
            floorSeconds += floor.secondsToIdle;
            editorPeak += editor.peakBytes;
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    state.counters["floor_ms"] =
        benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss"] = benchmark::Counter(editorPeak, benchmark::Counter::kAvgIterations,
                                                    benchmark::Counter::kIs1024);
    state.counters["ratio"] = median(timeRatios);
    state.counters["rss_ratio"] = median(peakRatios);
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a display the programs draw off screen.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    // The editor reads its settings and looks for work left behind in folders of the run's own,
    // as it finds them on a first start, never the user's: a recovery file left there would
    // have every start ask whether to restore it.
    std::string runFolder =
        (std::filesystem::temp_directory_path() / "grhw-startup-XXXXXX").string();
    if (mkdtemp(runFolder.data()) == nullptr) {
        return 1;
    }
    setenv("XDG_CONFIG_HOME", (runFolder + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (runFolder + "/state").c_str(), 1);
    for (const auto &[name, program] :
         {std::pair{"StartUp/BareQtTwoWindows", GRHW_BARE_WINDOWS},
          std::pair{"StartUp/BareQtTwoWindowsOneLabel", GRHW_BARE_WINDOWS_TEXT},
          std::pair{"StartUp/Editor", GRHW_EDITOR_STARTUP}}) {
        benchmark::RegisterBenchmark(name, startUp, program)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    benchmark::RegisterBenchmark("StartUp/EditorNextToOneLabel", editorNextToOneLabel)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(runFolder, ignored);
    return 0;
}
