// Saves killed midway and the backups they leave: the file is always the whole old or the whole
// new level, or a backup puts the old one back; and which backups the editor offers at start.

#include "support/level_command_fixture.h" // caseName
#include "support/run_program.h"
#include "support/save_fixture.h"
#include "support/temp_folder.h"

#include "files/level_file_storage.h"
#include "files/posix_file.h"
#include "files/save_backup.h"
#include "recovery/cut_short_save.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <thread>
#include <variant>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

// A save killed at a random moment, hundreds of times: between the kills a child saves the
// two levels in turn without pause, so the kills land in every step of a save.
enum class SavePath
{
    Rename,
    InPlace // a hard-linked file
};

struct KillCase
{
    const char *name;
    friend void PrintTo(const KillCase &c, std::ostream *os) { *os << c.name; }
    SavePath path;
};

class SaveKilledAtRandom : public ::testing::TestWithParam<KillCase>
{
};

TEST_P(SaveKilledAtRandom, LeavesTheWholeOldOrNewLevelOrABackupThatPutsTheOldOneBack)
{
    constexpr int kRuns = 300;
    TempFolder folder;
    TempFolder state;
    const std::string path = folder / "001.txt";
    const std::string recovery = state / "recovery";
    writeBytes(path, kOldLevel);
    if (GetParam().path == SavePath::InPlace) {
        fs::create_hard_link(path, folder / "002.txt");
    }
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> microseconds(0, 4000);
    int restored = 0;
    for (int run = 0; run < kRuns; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned save = 0;; ++save) {
                if (saveFileBytes(path, save % 2 == 0 ? kNewLevel : kOldLevel, recovery)) {
                    ::_exit(1); // a save that fails is no save killed
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": a save failed before the kill";

        for (const CutShortSave &save : findCutShortSaves(recovery)) {
            EXPECT_EQ(save.filePath, path);
            EXPECT_EQ(restoreCutShortSave(save), std::nullopt);
            ++restored;
        }
        const std::string bytes = readBytes(path);
        ASSERT_TRUE(bytes == kOldLevel || bytes == kNewLevel)
            << "run " << run << ": " << bytes.size() << " bytes, neither level";
        ASSERT_EQ(backupCount(recovery), 0U) << "run " << run;
    }
    // The next save leaves no temporary file of a killed one behind.
    ASSERT_EQ(saveFileBytes(path, kNewLevel, recovery), std::nullopt);
    EXPECT_EQ(temporaryNames(folder), std::set<std::string>{});
    EXPECT_EQ(readBytes(path), kNewLevel);
    if (GetParam().path == SavePath::InPlace) {
        std::cout << restored << " of " << kRuns << " kills cut a save short in place\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveKilledAtRandom,
                         ::testing::Values(KillCase{"ByRenaming", SavePath::Rename},
                                           KillCase{"InPlace", SavePath::InPlace}),
                         caseName<KillCase>);

// --- One save killed at a chosen system call, under strace -----------------------------------

bool straceCanInject(std::string &skipReason)
{
    const ProgramRun run = runProgram("/usr/bin/strace", {"-qq", "-o", "/dev/null", "/bin/true"},
                                      fs::temp_directory_path().string());
    if (run.status != 0) {
        skipReason =
            "strace cannot trace here (not installed, or ptrace is not allowed): " + run.err;
        return false;
    }
    return true;
}

enum class Outcome
{
    OldFile,  // the file untouched, nothing to put back
    CutShort, // the file holds part of the new level; the backup puts the old one back
};

struct InjectionCase
{
    const char *name;
    friend void PrintTo(const InjectionCase &c, std::ostream *os) { *os << c.name; }
    SavePath path;
    const char *syscalls; // killed on entering the first of these
    // Only a call on the target (by its path or an open descriptor of it) is killed, not one on
    // the backup; strace's path filter looks at rename's first name only, so a rename case
    // counts on the save making one rename alone.
    bool onTheTargetOnly;
    Outcome outcome;
};

class SaveKilledAtASystemCall : public ::testing::TestWithParam<InjectionCase>
{
};

TEST_P(SaveKilledAtASystemCall, LeavesTheOldFileOrABackupThatPutsItBack)
{
    const InjectionCase &c = GetParam();
    std::string skipReason;
    if (!straceCanInject(skipReason)) {
        GTEST_SKIP() << skipReason;
    }
    TempFolder folder;
    TempFolder state;
    const std::string path = folder / "001.txt";
    const std::string recovery = state / "recovery";
    writeBytes(path, kOldLevel);
    if (c.path == SavePath::InPlace) {
        fs::create_hard_link(path, folder / "002.txt");
    }
    writeBytes(state / "new.txt", kNewLevel);

    std::vector<std::string> arguments{"-qq", "-o", "/dev/null"};
    if (c.onTheTargetOnly) {
        arguments.insert(arguments.end(), {"-P", path});
    }
    arguments.insert(arguments.end(),
                     {"-e", std::string("inject=") + c.syscalls + ":signal=SIGKILL", GRHW_TEST_SAVE,
                      path, state / "new.txt", recovery});
    const ProgramRun run = runProgram("/usr/bin/strace", arguments, folder / "");
    ASSERT_NE(run.out, "saved\n") << "the save was not killed";

    const std::vector<CutShortSave> saves = findCutShortSaves(recovery);
    if (c.outcome == Outcome::OldFile) {
        EXPECT_EQ(readBytes(path), kOldLevel);
        EXPECT_TRUE(saves.empty());
    } else {
        EXPECT_NE(readBytes(path), kOldLevel);
        ASSERT_EQ(saves.size(), 1U);
        EXPECT_EQ(saves[0].filePath, path);
        EXPECT_EQ(cutShortSaveQuestion(saves[0].filePath),
                  "A save to \"" + path +
                      "\" was cut short, and the file may hold part of the new level. Put the "
                      "file back as it was before that save?");
        EXPECT_EQ(restoreCutShortSave(saves[0]), std::nullopt);
        EXPECT_EQ(readBytes(path), kOldLevel);
        EXPECT_EQ(readBytes(folder / "002.txt"), kOldLevel) << "the hard link is kept";
    }
    EXPECT_EQ(backupCount(recovery), 0U);

    // A killed save's temporary file goes with the next save into the folder.
    ASSERT_EQ(saveFileBytes(path, kNewLevel, recovery), std::nullopt);
    EXPECT_EQ(readBytes(path), kNewLevel);
    EXPECT_EQ(temporaryNames(folder), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveKilledAtASystemCall,
    ::testing::Values(
        InjectionCase{"InPlaceAtFallocate", SavePath::InPlace, "fallocate", true, Outcome::OldFile},
        InjectionCase{"InPlaceAtWrite", SavePath::InPlace, "pwrite64", true, Outcome::OldFile},
        // The new level's bytes over the old, the old one's tail after them.
        InjectionCase{"InPlaceAtFtruncate", SavePath::InPlace, "ftruncate", true,
                      Outcome::CutShort},
        InjectionCase{"InPlaceAtFsync", SavePath::InPlace, "fsync", true, Outcome::CutShort},
        InjectionCase{"ByRenamingAtRename", SavePath::Rename, "rename,renameat,renameat2", false,
                      Outcome::OldFile}),
    caseName<InjectionCase>);

// A backup whose save is under way belongs to a living editor: no other editor lists it (nor
// removes it) until that editor dies.
TEST(CutShortSaves, ABackupHeldByALivingSaveIsNotListedUntilItsHolderDies)
{
    TempFolder folder;
    TempFolder state;
    const std::string path = folder / "001.txt";
    const std::string recovery = state / "recovery";
    writeBytes(path, kOldLevel);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        std::variant<SaveBackup, FileError> backup = SaveBackup::make(recovery, path, fd);
        const bool made =
            std::holds_alternative<SaveBackup>(backup) && !writeAllAt(fd, kNewLevel, 0).has_value();
        const char signal = made ? 'y' : 'n';
        if (::write(ready[1], &signal, 1) != 1) {
            ::_exit(1);
        }
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(signal, 'y');

    EXPECT_TRUE(findCutShortSaves(recovery).empty());
    EXPECT_EQ(backupCount(recovery), 1U);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::vector<CutShortSave> saves = findCutShortSaves(recovery);
    ASSERT_EQ(saves.size(), 1U);
    EXPECT_EQ(discardCutShortSave(saves[0]), std::nullopt);
    EXPECT_EQ(backupCount(recovery), 0U);
    EXPECT_NE(readBytes(path), kOldLevel) << "Discard leaves the file as it is";
}

// A backup whose path length is the largest number, which wraps around when its line end is
// added, is damaged: not taken for a save of the file named by the bytes after it.
TEST(CutShortSaves, ABackupWithAPathLengthBeyondItsEndIsNotListed)
{
    TempFolder state;
    const std::string recovery = state / "recovery";
    fs::create_directories(recovery);
    writeBytes(recovery + "/save-abcdefghij.backup",
               "grhw-editor save backup 1\n18446744073709551615\n5\nabcde");
    EXPECT_TRUE(findCutShortSaves(recovery).empty());
}

} // namespace
} // namespace grhw::testing
