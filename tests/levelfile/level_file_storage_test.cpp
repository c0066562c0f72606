/*
 * Writes one fixed two-entry level through writeLevelFile to several kinds of path in a temporary
 * folder, then looks at what stands on the disk. A plain file is read back through readLevelFile;
 * the other tests compare raw bytes, permissions, links or the device node, and list the folder to
 * show that nothing was left beside the target.
 */
#include "temp_folder.h"

#include "levelfile/level_file_reader.h"
#include "levelfile/level_file_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<FieldTexts> kLevel = {{"1", "1", "1", "1500", "8200"},
                                        {"2", "1", "2", "6000", "3000"}};
// Built from kLevel, which must stay above it: objects of one file are initialised from top to
// bottom.
const std::string kLevelBytes = levelFileBytes(kLevel);

TEST(LevelFileStorage, WritesAndReadsBackThroughAPath)
{
    TempFolder folder;
    const std::string path = folder / "002.txt";
    ASSERT_EQ(writeLevelFile(path, kLevel), std::nullopt);
    const LevelFileItems file = readLevelFile(path);
    EXPECT_EQ(file.error, std::nullopt);
    // Eleven items: five texts, the empty separator line, five texts. Entry 2 therefore starts at
    // index 6.
    EXPECT_EQ(file.items, (std::vector<std::string>{"1", "1", "1", "1500", "8200", "", "2", "1",
                                                    "2", "6000", "3000"}));
}

TEST(LevelFileStorage, AReplacedFileKeepsItsPermissions)
{
    TempFolder folder;
    const std::string path = folder / "level.txt";
    writeBytes(path, "old");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022.
    const fs::perms unusual =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, unusual);

    ASSERT_EQ(writeLevelFile(path, kLevel), std::nullopt);

    EXPECT_EQ(readBytes(path), kLevelBytes);
    EXPECT_EQ(fs::status(path).permissions(), unusual);
    EXPECT_EQ(folder.names(), std::set<std::string>{"level.txt"});
}

TEST(LevelFileStorage, ASymbolicLinkIsFollowedAndStaysALink)
{
    TempFolder folder;
    writeBytes(folder / "real.txt", "old");
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("real.txt", folder / "link.txt");
    // A link whose file does not exist yet gets its file.
    fs::create_symlink("new.txt", folder / "dangling.txt");

    ASSERT_EQ(writeLevelFile(folder / "link.txt", kLevel), std::nullopt);
    ASSERT_EQ(writeLevelFile(folder / "dangling.txt", kLevel), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.txt"));
    EXPECT_EQ(readBytes(folder / "real.txt"), kLevelBytes);
    EXPECT_EQ(readBytes(folder / "new.txt"), kLevelBytes);
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"real.txt", "link.txt", "dangling.txt", "new.txt"}));
}

TEST(LevelFileStorage, ADeviceIsWrittenInPlaceNotReplaced)
{
    TempFolder folder;
    const std::string device = folder / "null";
    // Making a device needs privilege, hence the skip. On Linux 1,3 is the null device.
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }

    EXPECT_EQ(writeLevelFile(device, kLevel), std::nullopt);

    struct stat node
    {
    };
    ASSERT_EQ(lstat(device.c_str(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode)) << "the node was replaced by a file";
    EXPECT_EQ(node.st_rdev, makedev(1, 3));
    EXPECT_EQ(folder.names(), std::set<std::string>{"null"});
}

} // namespace
} // namespace grhw::testing
