// Saves that are killed, limited, refused a rename or run in another language: the file is
// always the whole old or the whole new level, and what a killed save leaves is cleaned up or
// put back.

#include "support/child_process.h"
#include "support/level_command_fixture.h" // caseName
#include "support/run_program.h"
#include "support/temp_folder.h"

#include "files/level_file_storage.h"
#include "files/level_file_writer.h"
#include "files/posix_file.h"
#include "files/save_backup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

// Two levels of different sizes, so that any mix of them is neither.
const std::string kOldLevel = levelFileBytes(std::vector<FieldTexts>{{"1", "1", "1", "1500", "8200"},
                                              {"2", "1", "2", "6000", "3000"},
                                              {"3", "2", "1", "7000", "4000"},
                                              {"4", "1", "3", "8000", "5000"}});
const std::string kNewLevel = levelFileBytes(std::vector<FieldTexts>{{"1", "1", "1", "1200", "9100"},
                                              {"2", "3", "2", "6500", "3500"}});

std::string reasonOf(const std::optional<FileError> &error)
{
    return error ? error->reason : "saved";
}

bool isTemporaryName(const std::string &name)
{
    return name.starts_with(".grhw-save-");
}

std::set<std::string> temporaryNames(const TempFolder &folder)
{
    std::set<std::string> found;
    for (const std::string &name : folder.names()) {
        if (isTemporaryName(name)) {
            found.insert(name);
        }
    }
    return found;
}

// The backups in a recovery folder, which may not exist yet.
std::size_t backupCount(const std::string &recovery)
{
    std::error_code ignored;
    std::size_t count = 0;
    for (const auto &item : fs::directory_iterator(recovery, ignored)) {
        count += item.path().extension() == ".backup" ? 1 : 0;
    }
    return count;
}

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
                saveFileBytes(path, save % 2 == 0 ? kNewLevel : kOldLevel, recovery);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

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
        skipReason = "strace cannot trace here (not installed, or ptrace is not allowed): " +
                     run.err;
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
        InjectionCase{"InPlaceAtFallocate", SavePath::InPlace, "fallocate", true,
                      Outcome::OldFile},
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
        const bool made = std::holds_alternative<SaveBackup>(backup) &&
                          !writeAllAt(fd, kNewLevel, 0).has_value();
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

// --- Names, limits, mounts -------------------------------------------------------------------

struct NameCase
{
    const char *name;
    friend void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }
    std::size_t length;
    bool existing;
};

class SaveWithALongName : public ::testing::TestWithParam<NameCase>
{
};

// The temporary file's name does not grow with the target's.
TEST_P(SaveWithALongName, SavesByRenamingWithoutAnInPlaceWrite)
{
    const NameCase &c = GetParam();
    TempFolder folder;
    TempFolder state;
    const std::string name = std::string(c.length - 4, 'l') + ".txt";
    if (c.existing) {
        writeBytes(folder / name, kOldLevel);
    }
    struct stat before
    {
    };
    const bool existed = ::stat((folder / name).c_str(), &before) == 0;

    ASSERT_EQ(saveFileBytes(folder / name, kNewLevel, state / "recovery"), std::nullopt);

    EXPECT_EQ(readBytes(folder / name), kNewLevel);
    EXPECT_EQ(folder.names(), std::set<std::string>{name});
    struct stat after
    {
    };
    ASSERT_EQ(::stat((folder / name).c_str(), &after), 0);
    if (existed) {
        EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not renamed";
    }
    EXPECT_FALSE(fs::exists(state / "recovery")) << "no backup was needed";
}

INSTANTIATE_TEST_SUITE_P(Names, SaveWithALongName,
                         ::testing::Values(NameCase{"NewFileOf252Bytes", 252, false},
                                           NameCase{"ExistingFileOf252Bytes", 252, true},
                                           NameCase{"NewFileOf255Bytes", 255, false}),
                         caseName<NameCase>);

struct OpenFilesCase
{
    const char *name;
    friend void PrintTo(const OpenFilesCase &c, std::ostream *os) { *os << c.name; }
    bool existing;
    int spareFiles; // open files allowed beyond those the process has
};

class SaveWithTooManyOpenFiles : public ::testing::TestWithParam<OpenFilesCase>
{
};

// No temporary file can be made: that is a failed save, never a reason to write in place.
TEST_P(SaveWithTooManyOpenFiles, FailsWithTheReasonAndChangesNothing)
{
    const OpenFilesCase &c = GetParam();
    TempFolder folder;
    TempFolder state;
    const std::string path = folder / "001.txt";
    if (c.existing) {
        writeBytes(path, kOldLevel);
    }
    const std::set<std::string> namesBefore = folder.names();

    const std::string reason = runInChild([&] {
        // The limit bounds descriptor numbers: every free number below it is taken, then the
        // spare ones given back.
        const auto limit = static_cast<rlim_t>(openFileCount() + 8);
        const rlimit files{limit, limit};
        if (::setrlimit(RLIMIT_NOFILE, &files) != 0) {
            return std::string("cannot set the open file limit");
        }
        std::vector<int> taken;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) {
            taken.push_back(fd);
        }
        for (int spare = 0; spare < c.spareFiles; ++spare) {
            ::close(taken[static_cast<std::size_t>(spare)]);
        }
        return reasonOf(saveFileBytes(path, kNewLevel, state / "recovery"));
    });

    EXPECT_EQ(reason, "Too many open files");
    EXPECT_EQ(folder.names(), namesBefore);
    if (c.existing) {
        EXPECT_EQ(readBytes(path), kOldLevel);
    }
    EXPECT_FALSE(fs::exists(state / "recovery")) << "no in-place write was begun";
}

INSTANTIATE_TEST_SUITE_P(Limits, SaveWithTooManyOpenFiles,
                         ::testing::Values(OpenFilesCase{"NewFile", false, 0},
                                           // the old file opens, its temporary one does not
                                           OpenFilesCase{"ExistingFile", true, 1}),
                         caseName<OpenFilesCase>);

// A single file bind-mounted over another cannot be renamed over (EBUSY): it is written in place.
TEST(LevelFileStorage, ABindMountedFileIsWrittenInPlace)
{
    TempFolder folder;
    TempFolder elsewhere;
    TempFolder state;
    const std::string path = folder / "001.txt";
    writeBytes(path, "placeholder\r\n");
    writeBytes(elsewhere / "level.txt", kOldLevel);
    if (::mount((elsewhere / "level.txt").c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot bind-mount a file here: " << std::strerror(errno);
    }

    const std::string reason = reasonOf(saveFileBytes(path, kNewLevel, state / "recovery"));
    const std::string seenThroughTheMount = readBytes(path);
    ::umount2(path.c_str(), MNT_DETACH);

    EXPECT_EQ(reason, "saved");
    EXPECT_EQ(seenThroughTheMount, kNewLevel);
    EXPECT_EQ(readBytes(elsewhere / "level.txt"), kNewLevel);
    EXPECT_EQ(folder.names(), std::set<std::string>{"001.txt"});
    EXPECT_EQ(backupCount(state / "recovery"), 0U);
}

// --- As a user whom permissions bind ----------------------------------------------------------

// A folder, and a recovery folder, owned by the saving user of runAsAnOrdinaryUser.
class OrdinaryUsersFolders
{
public:
    OrdinaryUsersFolders()
    {
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown((folder / "").c_str(), kNobody, kNogroup), 0);
            EXPECT_EQ(::chown((state / "").c_str(), kNobody, kNogroup), 0);
        }
    }
    void giveToTheUser(const std::string &path) const
    {
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
        }
    }
    std::string recovery() const { return state / "recovery"; }

    TempFolder folder;
    TempFolder state;
};

struct UserFileCase
{
    const char *name;
    friend void PrintTo(const UserFileCase &c, std::ostream *os) { *os << c.name; }
    mode_t folderMode;
    std::optional<mode_t> fileMode; // none: a new file
    bool hardLinked;
};

class SaveAsTheFilesOwner : public ::testing::TestWithParam<UserFileCase>
{
};

TEST_P(SaveAsTheFilesOwner, SavesAndKeepsTheMode)
{
    const UserFileCase &c = GetParam();
    OrdinaryUsersFolders users;
    const std::string path = users.folder / "001.txt";
    if (c.fileMode) {
        writeBytes(path, kOldLevel);
        users.giveToTheUser(path);
        ASSERT_EQ(::chmod(path.c_str(), *c.fileMode), 0); // after chown, which clears set-ID bits
    }
    if (c.hardLinked) {
        fs::create_hard_link(path, users.folder / "002.txt");
    }
    ASSERT_EQ(::chmod((users.folder / "").c_str(), c.folderMode), 0);

    const std::string reason = runAsAnOrdinaryUser(
        [&] { return reasonOf(saveFileBytes(path, kNewLevel, users.recovery())); });

    ASSERT_EQ(::chmod((users.folder / "").c_str(), 0700), 0);
    EXPECT_EQ(reason, "saved");
    EXPECT_EQ(readBytes(path), kNewLevel);
    if (c.fileMode) {
        struct stat node
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &node), 0);
        EXPECT_EQ(node.st_mode & 07777, *c.fileMode) << std::oct << (node.st_mode & 07777);
    }
    EXPECT_EQ(temporaryNames(users.folder), std::set<std::string>{});
    EXPECT_EQ(backupCount(users.recovery()), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveAsTheFilesOwner,
    ::testing::Values(
        // The user may write into the folder but not read it, nor open it for its sync.
        UserFileCase{"NewFileInAFolderOfMode0300", 0300, std::nullopt, false},
        UserFileCase{"ExistingFileInAFolderOfMode0300", 0300, 0644, false},
        UserFileCase{"SetUserIdFile", 0700, 04755, false},
        UserFileCase{"SetGroupIdFile", 0700, 02755, false},
        UserFileCase{"SetUserIdFileWrittenInPlace", 0700, 06755, true}),
    caseName<UserFileCase>);

// --- Reasons in English ------------------------------------------------------------------------

class SaveInALocale : public ::testing::TestWithParam<const char *>
{
};

TEST_P(SaveInALocale, GivesTheSystemsReasonInEnglish)
{
    TempFolder folder;
    const std::string reason = runInChild([&] {
        if (std::setlocale(LC_ALL, GetParam()) == nullptr) {
            return std::string("no locale");
        }
        return reasonOf(saveFileBytes(folder / "missing/001.txt", kNewLevel)) + ", " +
               reasonOf(saveFileBytes(folder / "", kNewLevel));
    });
    if (reason == "no locale") {
        GTEST_SKIP() << GetParam() << " is not installed (tools/dev installs locales-all)";
    }
    EXPECT_EQ(reason, "No such file or directory, Is a directory");
}

INSTANTIATE_TEST_SUITE_P(Locales, SaveInALocale,
                         ::testing::Values("de_DE.UTF-8", "tr_TR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char *> &locale) {
                             return std::string(locale.param).substr(0, 5);
                         });

// --- Temporary files that killed saves left behind ---------------------------------------------

TEST(LevelFileStorage, ASaveRemovesStaleTemporaryFilesButNotOnesInUseNorOthers)
{
    TempFolder folder;
    const std::string path = folder / "001.txt";
    writeBytes(path, kOldLevel);
    writeBytes(folder / ".grhw-save-Stale123", "a killed save's level");
    writeBytes(folder / ".grhw-save-InUse456", "a living save's level");
    writeBytes(folder / ".grhw-save-short", "not the editor's name pattern");
    writeBytes(folder / "001.txt.Ab12Cd", "another program's file");
    // The lock a save under way holds, from another open file description.
    FileDescriptor inUse(::open((folder / ".grhw-save-InUse456").c_str(), O_RDONLY));
    ASSERT_TRUE(tryLockFile(inUse.get()));

    ASSERT_EQ(saveFileBytes(path, kNewLevel), std::nullopt);

    EXPECT_EQ(folder.names(), (std::set<std::string>{"001.txt", ".grhw-save-InUse456",
                                                     ".grhw-save-short", "001.txt.Ab12Cd"}));
}

} // namespace
} // namespace grhw::testing
