/*
 * Checks the recovery files that keep a level's unsaved work, on real temporary folders: which
 * files are listed, taken over or discarded, in what order, with which permissions, and how the
 * user is asked about one. A slot holds its file for as long as the object lives, and ending the
 * slot leaves the file on disk. Most tests therefore stand in for a dead editor by letting a slot
 * go out of scope, then look at the folder through findRecoveryFiles; the first test kills a real
 * child process instead.
 */
#include "recovery_child.h"
#include "support/temp_folder.h"

#include "recovery/recovery_slot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <variant>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

RecoverySlot slotIn(const std::string &folder)
{
    std::variant<RecoverySlot, FileError> slot = RecoverySlot::create(folder);
    if (FileError *error = std::get_if<FileError>(&slot)) {
        ADD_FAILURE() << error->reason;
    }
    // After a failed create the variant holds no slot, so this throws std::bad_variant_access; the
    // reason has been recorded above by then.
    return std::get<RecoverySlot>(std::move(slot));
}

// `at` is in milliseconds since the epoch. The first field of an entry counts from 1, so `entries`
// = 2 gives entries starting "1" and "2".
RecoveredLevel levelWritten(std::int64_t at, std::optional<std::string> path, int entries)
{
    RecoveredLevel level{{}, std::move(path), at};
    for (int entry = 1; entry <= entries; ++entry) {
        level.entries.push_back({std::to_string(entry), "1", "1", "1500", "8200"});
    }
    return level;
}

std::vector<std::string> pathsOf(const std::vector<FoundRecoveryFile> &found)
{
    std::vector<std::string> paths;
    for (const FoundRecoveryFile &file : found) {
        paths.push_back(file.filePath);
    }
    return paths;
}

// A set, because directory iteration has no fixed order. It holds lock files too, which
// findRecoveryFiles does not return.
std::set<std::string> namesIn(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &item : fs::directory_iterator(folder)) {
        names.insert(item.path().filename().string());
    }
    return names;
}

mode_t modeOf(const std::string &path)
{
    // Zeroed, so a failed stat yields mode 0 and not stray bits.
    struct stat node
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &node), 0) << path;
    // Drops the file type and keeps the permission bits: 0100600 becomes 0600.
    return node.st_mode & 07777;
}

// Another editor, alive, holds its file; killed with -9, it holds nothing.
TEST(RecoverySlot, ALivingEditorsFileIsNotListedAndADeadOnesIs)
{
    TempFolder state;
    const std::string folder = state / "recovery";
    RecoveryChild editor(folder, 3);
    ASSERT_FALSE(editor.recoveryFile().empty());
    ASSERT_TRUE(fs::exists(editor.recoveryFile()));

    EXPECT_TRUE(findRecoveryFiles(folder).empty());
    EXPECT_TRUE(std::holds_alternative<FileError>(takeOverRecoveryFile(editor.recoveryFile())));
    EXPECT_NE(discardRecoveryFile(editor.recoveryFile()), std::nullopt);

    EXPECT_EQ(editor.endWith(SIGKILL), -SIGKILL);
    const std::vector<FoundRecoveryFile> found = findRecoveryFiles(folder);
    // Must be an ASSERT: found[0] below is out of range on an empty list.
    ASSERT_EQ(pathsOf(found), std::vector<std::string>{editor.recoveryFile()});
    EXPECT_EQ(found[0].level.entries.size(), 3U);
    EXPECT_EQ(found[0].level.levelPath, "/levels/001.txt");
}

TEST(RecoverySlot, ATakenOverFileIsThisEditorsOwnAndGoesWithItsSlot)
{
    TempFolder state;
    const std::string folder = state / "recovery";
    std::string path;
    {
        RecoverySlot dead = slotIn(folder);
        ASSERT_EQ(dead.write(levelWritten(1000, "/l/001.txt", 2)), std::nullopt);
        path = dead.filePath();
    } // the slot's end without removing its file: as a crash leaves it
    ASSERT_EQ(pathsOf(findRecoveryFiles(folder)), std::vector<std::string>{path});

    std::variant<RecoverySlot, FileError> taken = takeOverRecoveryFile(path);
    ASSERT_TRUE(std::holds_alternative<RecoverySlot>(taken));
    // Refers into `taken`, so it is valid only until `taken` is assigned again.
    RecoverySlot &slot = std::get<RecoverySlot>(taken);
    EXPECT_EQ(slot.filePath(), path);
    EXPECT_TRUE(findRecoveryFiles(folder).empty()) << "held by its new owner";
    // The refusal holds within one process as well: the file belongs to the slot, not to whichever
    // process asks.
    EXPECT_TRUE(std::holds_alternative<FileError>(takeOverRecoveryFile(path)));

    ASSERT_EQ(slot.write(levelWritten(2000, std::nullopt, 5)), std::nullopt);
    ASSERT_EQ(slot.removeFile(), std::nullopt);
    taken = FileError{}; // the slot's end
    EXPECT_EQ(namesIn(folder), std::set<std::string>{})
        << "no lock file is left once the recovery file is gone";
}

TEST(RecoverySlot, ListsNewestFirstAndDiscardDeletes)
{
    TempFolder state;
    const std::string folder = state / "recovery";
    std::vector<std::string> written;
    // Times out of order, so that neither creation order nor its reverse passes: 9000, 6000, 3000
    // are written[1], written[2], written[0]. Each slot ends with its turn of the loop, which
    // frees its file for the listing.
    for (const std::int64_t at : {3000, 9000, 6000}) {
        RecoverySlot slot = slotIn(folder);
        ASSERT_EQ(slot.write(levelWritten(at, std::nullopt, 2)), std::nullopt);
        written.push_back(slot.filePath());
    }
    EXPECT_EQ(pathsOf(findRecoveryFiles(folder)),
              (std::vector<std::string>{written[1], written[2], written[0]}));

    EXPECT_EQ(discardRecoveryFile(written[1]), std::nullopt);
    EXPECT_EQ(pathsOf(findRecoveryFiles(folder)),
              (std::vector<std::string>{written[2], written[0]}));
    EXPECT_FALSE(fs::exists(written[1]));
}

TEST(RecoverySlot, KeepsTheUsersWorkToTheUser)
{
    TempFolder state;
    const std::string folder = state / "recovery";
    fs::create_directory(folder);
    // An existing folder open to others must be narrowed to 0700, not just a new one created that
    // way.
    fs::permissions(folder, fs::perms(0755));
    // With a mask of 0, whatever slotIn creates gets exactly the mode it asks for. The mask is
    // process-wide, so the old one is put back at once.
    const mode_t umask = ::umask(0);
    RecoverySlot slot = slotIn(folder);
    ::umask(umask);
    ASSERT_EQ(slot.write(levelWritten(1, std::nullopt, 1)), std::nullopt);
    EXPECT_EQ(modeOf(folder), 0700U);
    EXPECT_EQ(modeOf(slot.filePath()), 0600U);
}

// What this editor cannot read is not offered and not deleted: a later version may read it.
// A dead editor's lock with no recovery file to guard is cleared away.
TEST(RecoverySlot, LeavesUnreadableFilesAloneAndClearsLeftoverLocks)
{
    TempFolder state;
    const std::string folder = state / "recovery";
    fs::create_directories(folder);
    writeBytes(folder + "/level-AAAAAAAAAAAA.recovery", "grhw-editor recovery file 9\n...");
    writeBytes(folder + "/level-BBBBBBBBBBBB.recovery", "cut sh");
    writeBytes(folder + "/level-CCCCCCCCCCCC.lock", "");

    // The listing itself clears the leftover lock, so it has to run before the names are compared.
    EXPECT_TRUE(findRecoveryFiles(folder).empty());
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"level-AAAAAAAAAAAA.recovery",
                                                      "level-BBBBBBBBBBBB.recovery"}));
}

// The question gives local time, so TZ is pinned to UTC and tzset makes the C library read it
// again. Seconds are dropped: 14:05:30 reads 14:05.
TEST(RecoverySlot, TheQuestionNamesTheTimeTheFileAndTheEntries)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2026-12-26 14:05:30 UTC
    const std::int64_t at = 1798293930000;
    EXPECT_EQ(recoveryQuestion(levelWritten(at, "/levels/001.txt", 12)),
              "The editor ended without saving a level changed at 14:05 on 2026-12-26 "
              "(/levels/001.txt, 12 entries). Restore it?");
    // No path reads as "a new level", and a count of 1 takes the singular.
    EXPECT_EQ(recoveryQuestion(levelWritten(at, std::nullopt, 1)),
              "The editor ended without saving a level changed at 14:05 on 2026-12-26 "
              "(a new level, 1 entry). Restore it?");
    ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace grhw::testing
