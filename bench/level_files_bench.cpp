// The level file commands on the model, each next to its floor, for a level of 2 entries and
// one of 100 (599 lines):
//   reading  - PlainReadLines (the file's lines into a vector of strings), ReadLevelFile (the
//              reader: file to items), OpenLevel (File > Open on an empty model: dialog answer,
//              read, every field set through its edit rule, markers placed);
//   saving   - PlainWrite (the bytes into the file), PlainWriteSyncRename (the same bytes to a
//              temporary file, flushed to disk and renamed over the file),
//              PlainWriteSyncRenameSyncFolder (and the folder flushed too, so the rename
//              itself outlasts a crash: what a safe save costs at least), SaveLevel (File > Save
//              on the loaded model), SaveLevelNextToFloor (one of each of the last two per
//              iteration, by turns, so both see the same state of the disk).
// The files live in a fresh folder under the system's temporary folder ($TMPDIR picks another
// file system).

#include "files/level_file_reader.h"
#include "levels/file_dialog_port.h"
#include "levels/level_commands.h"
#include "model/level.h"
#include "support/fake_ports.h"
#include "support/sample_level.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using grhw::testing::RecordingMessagePort;
using grhw::testing::ScriptedFileDialogPort;

// Every dialog is answered with the path.
ScriptedFileDialogPort answering(std::string path)
{
    ScriptedFileDialogPort dialogs;
    dialogs.answerEveryDialog(std::move(path));
    return dialogs;
}

// A folder of its own for the run, removed at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "grhw-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    // The level file of `entries` entries as Save writes it, written once.
    std::string levelFile(int entries) const
    {
        const fs::path file = path_ / ("level-" + std::to_string(entries) + ".txt");
        if (!fs::exists(file)) {
            std::ofstream(file, std::ios::binary) << grhw::testing::sampleLevelFile(entries);
        }
        return file.string();
    }
    std::string outputFile(int entries) const
    {
        return (path_ / ("saved-" + std::to_string(entries) + ".txt")).string();
    }
    // Where the floor writes when it runs next to Save, so each replaces a file of its own.
    std::string floorOutputFile(int entries) const
    {
        return (path_ / ("floor-" + std::to_string(entries) + ".txt")).string();
    }

private:
    fs::path path_;
};

const ScratchFolder &scratch()
{
    static const ScratchFolder folder;
    return folder;
}

int entriesOf(const benchmark::State &state)
{
    return static_cast<int>(state.range(0));
}

void countLines(benchmark::State &state)
{
    state.counters["lines"] = 6.0 * entriesOf(state) - 1.0;
}

// --- Reading ---------------------------------------------------------------------------------

void PlainReadLines(benchmark::State &state)
{
    const std::string path = scratch().levelFile(entriesOf(state));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(std::move(line));
        }
        benchmark::DoNotOptimize(lines.data());
    }
    countLines(state);
}

void ReadLevelFile(benchmark::State &state)
{
    const std::string path = scratch().levelFile(entriesOf(state));
    for (auto _ : state) {
        grhw::LevelFileItems file = grhw::readLevelFile(path);
        benchmark::DoNotOptimize(file.items.data());
    }
    countLines(state);
}

// An empty model (as at program start) is made outside the timing for each Open.
void OpenLevel(benchmark::State &state)
{
    const int entries = entriesOf(state);
    ScriptedFileDialogPort dialogs = answering(scratch().levelFile(entries));
    RecordingMessagePort messages;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<grhw::Level>(messages);
        state.ResumeTiming();
        grhw::openLevel(*level, dialogs);
        state.PauseTiming();
        // Entry 1's type always changes from its start text, and its rule says so once.
        if (level->highestMarker() != entries || messages.messages.size() != 1) {
            state.SkipWithError("the level did not load cleanly");
            break;
        }
        level.reset();
        messages.messages.clear();
        dialogs.requests.clear();
        state.ResumeTiming();
    }
    countLines(state);
}

// --- Saving ----------------------------------------------------------------------------------

void PlainWrite(benchmark::State &state)
{
    const std::string bytes = grhw::testing::sampleLevelFile(entriesOf(state));
    const std::string path = scratch().outputFile(entriesOf(state));
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    countLines(state);
}

// The bytes to a temporary file beside `path`, flushed to disk and renamed over `path`; with
// syncFolder, the folder is flushed too. False when any step fails.
bool writeSyncRename(const std::string &bytes, const std::string &path, bool syncFolder)
{
    const std::string temporary = path + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written =
        fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool synced = written && fdatasync(fd) == 0;
    if (fd >= 0) {
        close(fd);
    }
    if (!synced || std::rename(temporary.c_str(), path.c_str()) != 0) {
        return false;
    }
    if (!syncFolder) {
        return true;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const bool folderSynced = folderFd >= 0 && fsync(folderFd) == 0;
    if (folderFd >= 0) {
        close(folderFd);
    }
    return folderSynced;
}

void PlainWriteSyncRename(benchmark::State &state)
{
    const std::string bytes = grhw::testing::sampleLevelFile(entriesOf(state));
    const std::string path = scratch().outputFile(entriesOf(state));
    for (auto _ : state) {
        if (!writeSyncRename(bytes, path, false)) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    countLines(state);
}

// The floor of a safe save: the bytes synced under a temporary name, renamed over `path`, and
// the folder synced.
bool floorSave(const std::string &bytes, const std::string &path)
{
    return writeSyncRename(bytes, path, true);
}

void PlainWriteSyncRenameSyncFolder(benchmark::State &state)
{
    const std::string bytes = grhw::testing::sampleLevelFile(entriesOf(state));
    const std::string path = scratch().outputFile(entriesOf(state));
    for (auto _ : state) {
        if (!floorSave(bytes, path)) {
            state.SkipWithError("cannot write the file or flush its folder");
            break;
        }
    }
    countLines(state);
}

// The model with the level file of `entries` entries opened, saved with File > Save to `path`
// (the dialog's answer), as a person saves the level they are working on.
class OpenedLevel
{
public:
    OpenedLevel(int entries, std::string path) : level_(messages_)
    {
        ScriptedFileDialogPort opening = answering(scratch().levelFile(entries));
        grhw::openLevel(level_, opening);
        saving_.answerEveryDialog(std::move(path));
    }

    // True when Save wrote the file and showed only the reminder every Save shows.
    bool save()
    {
        messages_.messages.clear();
        saving_.requests.clear();
        return grhw::saveLevel(level_, saving_) && messages_.messages.size() == 1;
    }

private:
    RecordingMessagePort messages_;
    grhw::Level level_;
    ScriptedFileDialogPort saving_;
};

void SaveLevel(benchmark::State &state)
{
    OpenedLevel level(entriesOf(state), scratch().outputFile(entriesOf(state)));
    for (auto _ : state) {
        if (!level.save()) {
            state.SkipWithError("Save refused the level or failed");
            break;
        }
    }
    countLines(state);
}

// The floor and Save of the same bytes into the same folder, one of each per iteration, the
// floor first on even iterations and Save first on odd ones, each timed on its own. Run apart,
// the floor alone moves by a fifth between runs as the disk's flush latency drifts; side by side
// both see the same drift. The iteration's time is Save's; `ratio` is Save's total over the
// floor's.
void SaveLevelNextToFloor(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const int entries = entriesOf(state);
    const std::string bytes = grhw::testing::sampleLevelFile(entries);
    const std::string floorPath = scratch().floorOutputFile(entries);
    const std::string savePath = scratch().outputFile(entries);
    OpenedLevel level(entries, savePath);
    // Both replace a file that exists, as every Save after the first does.
    if (!floorSave(bytes, floorPath) || !level.save()) {
        state.SkipWithError("cannot write the files");
        return;
    }
    std::ifstream saved(savePath, std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(saved), {}) != bytes) {
        state.SkipWithError("Save wrote other bytes than the floor");
        return;
    }

    Clock::duration floorTotal{};
    Clock::duration saveTotal{};
    bool floorFirst = true;
    for (auto _ : state) {
        Clock::duration saveTime{};
        bool ok = true;
        for (int turn = 0; turn < 2 && ok; ++turn) {
            const bool floorTurn = (turn == 0) == floorFirst;
            const Clock::time_point start = Clock::now();
            ok = floorTurn ? floorSave(bytes, floorPath) : level.save();
            const Clock::duration took = Clock::now() - start;
            if (floorTurn) {
                floorTotal += took;
            } else {
                saveTime = took;
            }
        }
        if (!ok) {
            state.SkipWithError("the floor or Save failed");
            break;
        }
        saveTotal += saveTime;
        state.SetIterationTime(std::chrono::duration<double>(saveTime).count());
        floorFirst = !floorFirst;
    }
    const auto microseconds = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["floor_us"] = microseconds(floorTotal);
    state.counters["save_us"] = microseconds(saveTotal);
    state.counters["ratio"] = std::chrono::duration<double>(saveTotal).count() /
                              std::chrono::duration<double>(floorTotal).count();
    countLines(state);
}

} // namespace

BENCHMARK(PlainReadLines)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadLevelFile)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenLevel)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainWrite)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainWriteSyncRename)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainWriteSyncRenameSyncFolder)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveLevel)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveLevelNextToFloor)->Arg(2)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
