// The level file commands on the model, each next to its floor, for a level of 2 entries and
// one of 100 (599 lines):
//   reading  - PlainReadLines (the file's lines into a vector of strings), ReadLevelFile (the
//              reader: file to items), OpenLevel (File > Open on an empty model: dialog answer,
//              read, every field set through its edit rule, markers placed);
//   saving   - PlainWrite (the bytes into the file), PlainWriteSyncRename (the same bytes to a
//              temporary file, flushed to disk and renamed over the file),
//              PlainWriteSyncRenameSyncFolder (and the folder flushed too, so the rename
//              itself outlasts a crash: what a safe save costs at least), SaveLevel (File > Save
//              on the loaded model).
// The files live in a fresh folder under the system's temporary folder.

#include "levelfile/file_dialog_port.h"
#include "levelfile/level_commands.h"
#include "levelfile/level_file_reader.h"
#include "model/level.h"
#include "support/fake_ports.h"
#include "support/sample_level.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

void PlainWriteSyncRenameSyncFolder(benchmark::State &state)
{
    const std::string bytes = grhw::testing::sampleLevelFile(entriesOf(state));
    const std::string path = scratch().outputFile(entriesOf(state));
    for (auto _ : state) {
        if (!writeSyncRename(bytes, path, true)) {
            state.SkipWithError("cannot write the file or flush its folder");
            break;
        }
    }
    countLines(state);
}

void SaveLevel(benchmark::State &state)
{
    const int entries = entriesOf(state);
    RecordingMessagePort messages;
    grhw::Level level(messages);
    ScriptedFileDialogPort opening = answering(scratch().levelFile(entries));
    grhw::openLevel(level, opening);
    messages.messages.clear();
    ScriptedFileDialogPort saving = answering(scratch().outputFile(entries));
    for (auto _ : state) {
        grhw::saveLevel(level, saving);
    }
    // Only the reminder that every Save shows.
    if (messages.messages.size() != static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("Save refused the level or failed");
    }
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

BENCHMARK_MAIN();
