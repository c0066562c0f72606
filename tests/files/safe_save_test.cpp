// Saves that are limited, refused a rename, run as a user whom permissions bind or in another
// language, or find what killed saves left: the file is always the whole old or the whole new
// level, and what a killed save leaves is cleaned up. (Saves killed midway, and the backups that
// put their file back, are tested with the offer of saves cut short, in tests/document.)

#include "support/child_process.h"
#include "support/level_command_fixture.h" // caseName
#include "support/save_fixture.h"
#include "support/temp_folder.h"

#include "files/level_file_storage.h"
#include "files/posix_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <set>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

std::string reasonOf(const std::optional<FileError> &error)
{
    return error ? error->reason : "saved";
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

INSTANTIATE_TEST_SUITE_P(Locales, SaveInALocale, ::testing::Values("de_DE.UTF-8", "tr_TR.UTF-8"),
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
