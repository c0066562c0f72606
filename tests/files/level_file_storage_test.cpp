#include "support/child_process.h"
#include "support/level_command_fixture.h" // caseName
#include "support/temp_folder.h"

#include "files/level_file_reader.h"
#include "files/level_file_storage.h"
#include "files/level_file_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<FieldTexts> kLevel = {{"1", "1", "1", "1500", "8200"},
                                        {"2", "1", "2", "6000", "3000"}};
const std::string kLevelBytes = levelFileBytes(kLevel);
const std::string kOldFile = "old level\r\n";

std::string reasonOf(const std::optional<FileError> &error)
{
    return error ? error->reason : "saved";
}

std::string systemReason(int number)
{
    return std::strerror(number);
}

TEST(LevelFileStorage, WritesAndReadsBackThroughAPath)
{
    TempFolder folder;
    const std::string path = folder / "002.txt";
    ASSERT_EQ(saveFileBytes(path, kLevelBytes), std::nullopt);
    const LevelFileItems file = readLevelFile(path);
    EXPECT_EQ(file.error, std::nullopt);
    EXPECT_EQ(file.items, (std::vector<std::string>{"1", "1", "1", "1500", "8200", "", "2", "1",
                                                    "2", "6000", "3000"}));
}

TEST(LevelFileStorage, ASymbolicLinkIsFollowedAndStaysALink)
{
    TempFolder folder;
    writeBytes(folder / "real.txt", "old");
    fs::create_symlink("real.txt", folder / "link.txt");
    // A link whose file does not exist yet gets its file.
    fs::create_symlink("new.txt", folder / "dangling.txt");

    ASSERT_EQ(saveFileBytes(folder / "link.txt", kLevelBytes), std::nullopt);
    ASSERT_EQ(saveFileBytes(folder / "dangling.txt", kLevelBytes), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.txt"));
    EXPECT_EQ(readBytes(folder / "real.txt"), kLevelBytes);
    EXPECT_EQ(readBytes(folder / "new.txt"), kLevelBytes);
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"real.txt", "link.txt", "dangling.txt", "new.txt"}));
}

// --- A save keeps the file what it was ------------------------------------------------------

// What makes a file the one it is, apart from its content.
struct FileIdentity
{
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    std::map<std::string, std::string> attributes; // ACLs included

    bool operator==(const FileIdentity &) const = default;
    friend std::ostream &operator<<(std::ostream &os, const FileIdentity &identity)
    {
        os << "owner " << identity.owner << ", group " << identity.group << ", mode " << std::oct
           << identity.mode << std::dec << ", " << identity.links << " links, attributes";
        for (const auto &[name, value] : identity.attributes) {
            os << " " << name << " (" << value.size() << " bytes)";
        }
        return os;
    }
};

FileIdentity identityOf(const std::string &path)
{
    FileIdentity identity;
    struct stat node
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &node), 0) << path;
    identity.owner = node.st_uid;
    identity.group = node.st_gid;
    identity.mode = node.st_mode;
    identity.links = node.st_nlink;
    std::array<char, 4096> names{};
    const ssize_t listed = ::listxattr(path.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < listed;) {
        const std::string name(names.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        std::array<char, 4096> value{};
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        identity.attributes[name] = std::string(value.data(), static_cast<std::size_t>(size));
    }
    return identity;
}

// A POSIX access ACL as the kernel stores it in system.posix_acl_access: a version, then
// (tag, permissions, id) entries in tag order, all little-endian.
std::string accessAclGrantingNobody()
{
    std::string acl;
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            acl += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    const auto entry = [&put](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    };
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    put(2, 4);               // version
    entry(0x01, 6, kNoId);   // owner: rw
    entry(0x02, 6, kNobody); // user nobody: rw
    entry(0x04, 4, kNoId);   // owning group: r
    entry(0x10, 6, kNoId);   // mask: rw
    entry(0x20, 0, kNoId);   // others: none
    return acl;
}

bool setAttribute(const TempFolder &folder, const std::string &path, const std::string &name,
                  const std::string &value, std::string &skipReason)
{
    if (::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0) {
        return true;
    }
    skipReason = "the file system of " + folder / "" + " keeps no " + name +
                 " attribute: " + systemReason(errno);
    return false;
}

struct IdentityCase
{
    const char *name;
    friend void PrintTo(const IdentityCase &c, std::ostream *os) { *os << c.name; }
    // Gives `path` (holding kOldFile) what the case is about; false when that cannot be done here.
    bool (*prepare)(const TempFolder &folder, const std::string &path, std::string &skipReason);
};

class SaveKeepsTheFile : public ::testing::TestWithParam<IdentityCase>
{
};

TEST_P(SaveKeepsTheFile, WithItsOwnerGroupModeAttributesAndLinks)
{
    // In the build folder, run from there: its file system keeps ACLs and attributes where the
    // temporary folder's (a tmpfs on older kernels) may not.
    TempFolder folder(fs::current_path());
    const std::string path = folder / "level.txt";
    writeBytes(path, kOldFile);
    fs::permissions(path, fs::perms(0640));
    std::string skipReason;
    if (!GetParam().prepare(folder, path, skipReason)) {
        GTEST_SKIP() << skipReason;
    }
    const FileIdentity before = identityOf(path);
    const std::set<std::string> namesBefore = folder.names();

    ASSERT_EQ(saveFileBytes(path, kLevelBytes), std::nullopt);

    EXPECT_EQ(identityOf(path), before);
    EXPECT_EQ(folder.names(), namesBefore) << "no temporary file is left";
    for (const std::string &name : namesBefore) {
        EXPECT_EQ(readBytes(folder / name), kLevelBytes) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveKeepsTheFile,
    ::testing::Values(
        IdentityCase{"UnusualMode",
                     [](const TempFolder &, const std::string &path, std::string &) {
                         fs::permissions(path, fs::perms(0604));
                         return true;
                     }},
        IdentityCase{"AnotherOwner",
                     [](const TempFolder &, const std::string &path, std::string &skipReason) {
                         if (::geteuid() != 0) {
                             skipReason = "only root can give a file to another user";
                             return false;
                         }
                         EXPECT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
                         return true;
                     }},
        IdentityCase{
            "AclEntry",
            [](const TempFolder &folder, const std::string &path, std::string &skipReason) {
                return setAttribute(folder, path, "system.posix_acl_access",
                                    accessAclGrantingNobody(), skipReason);
            }},
        // A new file in this folder would get an ACL that the old one does not have.
        IdentityCase{"FolderWithADefaultAcl",
                     [](const TempFolder &folder, const std::string &, std::string &skipReason) {
                         return setAttribute(folder, folder / "", "system.posix_acl_default",
                                             accessAclGrantingNobody(), skipReason);
                     }},
        IdentityCase{
            "UserAttribute",
            [](const TempFolder &folder, const std::string &path, std::string &skipReason) {
                return setAttribute(folder, path, "user.grhw.origin", "drawn by hand", skipReason);
            }},
        // More than a small buffer holds, both the list of names and one value.
        IdentityCase{
            "LongAttributes",
            [](const TempFolder &folder, const std::string &path, std::string &skipReason) {
                for (char letter = 'a'; letter < 'g'; ++letter) {
                    const std::string name = "user." + std::string(200, letter);
                    const std::string value(letter == 'a' ? 1500 : 8, letter);
                    if (!setAttribute(folder, path, name, value, skipReason)) {
                        return false;
                    }
                }
                return true;
            }},
        IdentityCase{"HardLink",
                     [](const TempFolder &folder, const std::string &path, std::string &) {
                         fs::create_hard_link(path, folder / "001.txt");
                         return true;
                     }}),
    caseName<IdentityCase>);

// A recovery folder (for the backups of files written in place) that the user of
// runAsAnOrdinaryUser may write.
class OrdinaryUsersRecoveryFolder
{
public:
    OrdinaryUsersRecoveryFolder()
    {
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown((home_ / "").c_str(), kNobody, kNogroup), 0);
        }
    }
    std::string path() const { return home_ / "recovery"; }

private:
    TempFolder home_;
};

// Saves as a user whom permissions bind, so the save cannot simply make the file anew.
struct OrdinaryUserCase
{
    const char *name;
    friend void PrintTo(const OrdinaryUserCase &c, std::ostream *os) { *os << c.name; }
    fs::perms folderMode;
    bool fileOfRoot; // else the saving user's own
    fs::perms fileMode;
};

class SaveAsAnOrdinaryUser : public ::testing::TestWithParam<OrdinaryUserCase>
{
};

TEST_P(SaveAsAnOrdinaryUser, WritesAFileItMayWriteAndKeepsItsOwner)
{
    const OrdinaryUserCase &c = GetParam();
    const bool root = ::geteuid() == 0;
    if (c.fileOfRoot && !root) {
        GTEST_SKIP() << "only root can make a file of another user";
    }
    TempFolder folder;
    const std::string path = folder / "level.txt";
    writeBytes(path, kOldFile);
    fs::permissions(path, c.fileMode);
    if (root && !c.fileOfRoot) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
    }
    fs::permissions(folder / "", c.folderMode);
    const FileIdentity before = identityOf(path);
    const OrdinaryUsersRecoveryFolder recovery;

    const std::string reason = runAsAnOrdinaryUser(
        [&] { return reasonOf(saveFileBytes(path, kLevelBytes, recovery.path())); });

    fs::permissions(folder / "", fs::perms(0700)); // so the folder can be removed
    EXPECT_EQ(reason, "saved");
    EXPECT_EQ(readBytes(path), kLevelBytes);
    EXPECT_EQ(identityOf(path), before);
    EXPECT_EQ(folder.names(), std::set<std::string>{"level.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveAsAnOrdinaryUser,
    ::testing::Values(
        // The user may write the file but make no new one beside it.
        OrdinaryUserCase{"FolderNotWritable", fs::perms(0555), false, fs::perms(0644)},
        // The user may make a new file but not give it to root.
        OrdinaryUserCase{"FileOfRootWritableByAll", fs::perms(0777), true, fs::perms(0666)}),
    caseName<OrdinaryUserCase>);

// The folder would let a new file be renamed over it, but the user may not change the file.
TEST(LevelFileStorage, RefusesAFileThatTheUserMayNotWrite)
{
    TempFolder folder;
    const std::string path = folder / "level.txt";
    writeBytes(path, kOldFile);
    fs::permissions(path, fs::perms(0444));
    fs::permissions(folder / "", fs::perms(0777));
    const OrdinaryUsersRecoveryFolder recovery;

    const std::string reason = runAsAnOrdinaryUser(
        [&] { return reasonOf(saveFileBytes(path, kLevelBytes, recovery.path())); });

    EXPECT_EQ(reason, systemReason(EACCES));
    EXPECT_EQ(readBytes(path), kOldFile);
    EXPECT_EQ(folder.names(), std::set<std::string>{"level.txt"});
}

// --- Limits: a failed save leaves the old file as it was --------------------------------------

// A tmpfs of `size` mounted over a folder for the test's life.
class TmpfsMount
{
public:
    TmpfsMount(std::string path, const char *size) : path_(std::move(path))
    {
        const std::string options = std::string("size=") + size + ",mode=0700";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            error_ = systemReason(errno);
        }
    }
    ~TmpfsMount()
    {
        if (error_.empty()) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    const std::string &error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

// Writes to `path` until the file system has no space left.
void fillUp(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
}

enum class Limit
{
    FileSize,
    FullDisk
};
enum class Target
{
    NewFile,
    ExistingFile,
    HardLinkedFile
};

struct LimitCase
{
    const char *name;
    friend void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }
    Limit limit;
    Target target;
};

class SaveMeetsALimit : public ::testing::TestWithParam<LimitCase>
{
};

// 61 entries, 1,403 bytes: more than the size limit.
const std::vector<FieldTexts> kLargeLevel(61, FieldTexts{"2", "1", "2", "6000", "3000"});
constexpr rlim_t kFileSizeLimit = 1024;

// Saves kLargeLevel to `path` in a child process under the file size limit, SIGXFSZ handled as
// `onSignal` says; the save's reason, or why the limit could not be set.
std::string saveLargeLevelUnderTheLimit(const std::string &path, void (*onSignal)(int))
{
    return runInChild([&path, onSignal] {
        std::signal(SIGXFSZ, onSignal);
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return std::string("cannot set the file size limit");
        }
        return reasonOf(saveFileBytes(path, levelFileBytes(kLargeLevel)));
    });
}

TEST_P(SaveMeetsALimit, WithTheSystemsReasonTheOldFileIntactAndNothingLeft)
{
    const LimitCase &c = GetParam();
    TempFolder folder;
    std::optional<TmpfsMount> disk;
    if (c.limit == Limit::FullDisk) {
        disk.emplace(folder / "", "16k");
        if (!disk->error().empty()) {
            GTEST_SKIP() << "cannot mount a small tmpfs to fill up here (" << disk->error()
                         << "); the file size limit covers the same failure";
        }
    }
    const std::string path = folder / "001.txt";
    if (c.target != Target::NewFile) {
        writeBytes(path, kOldFile);
    }
    if (c.target == Target::HardLinkedFile) {
        fs::create_hard_link(path, folder / "002.txt");
    }
    if (c.limit == Limit::FullDisk) {
        fillUp(folder / "filler");
    }
    const std::set<std::string> namesBefore = folder.names();
    std::string reason;
    if (c.limit == Limit::FileSize) {
        ASSERT_GT(levelFileBytes(kLargeLevel).size(), kFileSizeLimit);
        // SIGXFSZ ignored, so the writes themselves meet the limit.
        reason = saveLargeLevelUnderTheLimit(path, SIG_IGN);
    } else {
        // A tmpfs hands out whole pages, and the old file's page would take any level written in
        // place; these bytes (as many as a rendered picture of a level) need pages of their own.
        reason = reasonOf(saveFileBytes(path, std::string(3 * 4096, 'p')));
    }

    EXPECT_EQ(reason, systemReason(c.limit == Limit::FileSize ? EFBIG : ENOSPC));
    EXPECT_EQ(folder.names(), namesBefore) << "no temporary file is left, no new file made";
    if (c.target != Target::NewFile) {
        EXPECT_EQ(readBytes(path), kOldFile);
    }
    if (c.target == Target::HardLinkedFile) {
        EXPECT_EQ(readBytes(folder / "002.txt"), kOldFile);
    }
}

// Under a shell's plain `ulimit -f` a write past the limit raises SIGXFSZ, which would end the
// editor with the level unsaved; the save is refused instead.
TEST(LevelFileStorage, AFileSizeLimitRefusesTheSaveWithoutEndingTheProgram)
{
    TempFolder folder;
    const std::string path = folder / "001.txt";
    writeBytes(path, kOldFile);

    const std::string reason = saveLargeLevelUnderTheLimit(path, SIG_DFL);

    EXPECT_EQ(reason, systemReason(EFBIG));
    EXPECT_EQ(readBytes(path), kOldFile);
    EXPECT_EQ(folder.names(), std::set<std::string>{"001.txt"});
}

// A hard-linked file is written in place, the others by renaming: both ways meet each limit.
INSTANTIATE_TEST_SUITE_P(
    Limits, SaveMeetsALimit,
    ::testing::Values(LimitCase{"FileSizeNewFile", Limit::FileSize, Target::NewFile},
                      LimitCase{"FileSizeExistingFile", Limit::FileSize, Target::ExistingFile},
                      LimitCase{"FileSizeHardLinkedFile", Limit::FileSize, Target::HardLinkedFile},
                      LimitCase{"FullDiskNewFile", Limit::FullDisk, Target::NewFile},
                      LimitCase{"FullDiskExistingFile", Limit::FullDisk, Target::ExistingFile},
                      LimitCase{"FullDiskHardLinkedFile", Limit::FullDisk, Target::HardLinkedFile}),
    caseName<LimitCase>);

} // namespace
} // namespace grhw::testing
