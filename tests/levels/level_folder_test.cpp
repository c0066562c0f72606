// A folder of level files: its rows in the game's order, each file judged as the Problems list
// would judge it, and renumbering that leaves every file as it was when any rename fails, on a
// real folder (renames failed through the replaceable call, and a file the file system itself
// refuses to rename).

#include "levels/level_folder.h"
#include "levels/level_renumbering.h"

#include "support/sample_level.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

using Kind = LevelFolderRow::Kind;

// Expected row of a file; duplicate is true when another file in the listing has the same number.
LevelFolderRow file(int number, std::string name, bool duplicate = false)
{
    return {Kind::File, number, std::move(name), duplicate};
}

// Expected row of a missing number. It has no name, so the number alone tells one gap from
// another.
LevelFolderRow gap(int number)
{
    return {Kind::Gap, number, {}, false};
}

// --- Numbers and rows ------------------------------------------------------------------------

TEST(LevelFolder, TheLevelNumberIsTheLastRunOfExactlyThreeDigitsBeforeTheExtension)
{
    // The extension is dropped before the search, so "level005.123.txt" gives 123. A run of four
    // digits does not count in part: "007-1234.txt" falls back to 7 and "level1234.txt" has no
    // number. The name ".001" is no bare extension and gives 1.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"level001.txt", 1},   {"012.txt", 12},     {"a001b002.txt", 2}, {"level1234.txt", {}},
        {"level12.txt", {}},   {"007-1234.txt", 7}, {"level.txt", {}},   {"level005.123.txt", 123},
        {"level999.TXT", 999}, {"lev005el", 5},     {"notes.txt", {}},   {".001", 1},
    };
    for (const auto &[name, number] : cases) {
        EXPECT_EQ(levelNumberOfName(name), number) << name;
    }
    // The run replaced is the one that levelNumberOfName reads, and the new number is padded to
    // three digits. Here 1234 is passed over and 007 becomes 003.
    EXPECT_EQ(nameWithLevelNumber("map-007-1234.txt", 3), "map-003-1234.txt");
    EXPECT_EQ(nameWithLevelNumber("a001b002.txt", 10), "a001b010.txt");
}

TEST(LevelFolder, RowsRunFromOneWithAGapRowForEachMissingNumberAndDuplicatesInNameOrder)
{
    // Numbers 2 and 5 are present, so gaps appear for 1, 3 and 4. All three files of 005 are
    // flagged, not just the later ones. By bytes "level005-copy.txt" sorts before "level005.txt",
    // as '-' comes before '.'.
    EXPECT_EQ(levelFolderRows({"level005.txt", "notes.txt", "level002.txt", "level005-copy.txt",
                               "a005.txt", "level1234.txt"}),
              (std::vector<LevelFolderRow>{
                  gap(1), file(2, "level002.txt"), gap(3), gap(4), file(5, "a005.txt", true),
                  file(5, "level005-copy.txt", true), file(5, "level005.txt", true)}));
    // Without a numbered file there is no highest number to count up to, so not even a gap row
    // appears.
    EXPECT_TRUE(levelFolderRows({"notes.txt"}).empty());
}

TEST(LevelFolder, AFolderListsItsRegularTxtFilesOnly)
{
    TempFolder folder;
    writeBytes(folder / "level001.txt", sampleLevelFile(2));
    writeBytes(folder / "level002.TXT", sampleLevelFile(2));
    writeBytes(folder / "level003.dat", sampleLevelFile(2));
    // A folder with a fitting name must not become a row, so the name alone does not decide.
    std::filesystem::create_directory(folder / "level004.txt");
    const LevelFolderListing listing = listLevelFolder(folder / "");
    EXPECT_FALSE(listing.error);
    EXPECT_EQ(listing.rows,
              (std::vector<LevelFolderRow>{file(1, "level001.txt"), file(2, "level002.TXT")}));
    // A folder that cannot be read is reported through error, with the system's own text.
    EXPECT_EQ(listLevelFolder(folder / "missing").error, "No such file or directory");
}

TEST(LevelFolder, AFileIsCountedAsCheckCountsItFromTheTextsInTheFile)
{
    TempFolder folder;
    struct Case
    {
        const char *bytes;
        LevelFileSummary summary;
    };
    // Each summary gives entries, errors, warnings and refusal, in this order. The texts are
    // judged as they stand in the file, before any correction that Open would make.
    const std::vector<Case> cases = {
        {"1\r\n1\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n1\r\n2\r\n3000\r\n5500\r\n", {2, 0, 0, {}}},
        // Entry 2 lies exactly over the Player: a warning. One entry alone: an error.
        {"1\r\n1\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n1\r\n2\r\n1500\r\n8000\r\n", {2, 0, 1, {}}},
        {"1\r\n1\r\n1\r\n1500\r\n8000\r\n", {1, 1, 0, {}}},
        // Open would make the X Pos "10", yet the file still holds "12000".
        {"1\r\n1\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n1\r\n2\r\n12000\r\n5500\r\n", {2, 1, 0, {}}},
    };
    for (const Case &c : cases) {
        writeBytes(folder / "level.txt", c.bytes);
        EXPECT_EQ(summarizeLevelFile(folder / "level.txt"), c.summary) << c.bytes;
    }
    // One item is neither 5 nor 11 nor any other whole level, so the file is refused. A refusal
    // counts as one error with no entries, so the row does not look like that of a good level.
    writeBytes(folder / "half.txt", "1\r\n");
    const LevelFileSummary refused = summarizeLevelFile(folder / "half.txt");
    EXPECT_EQ(refused.entries, 0);
    EXPECT_EQ(refused.errors, 1);
    EXPECT_EQ(refused.refusal,
              "The level file \"" + (folder / "half.txt") +
                  "\" cannot be opened: its 1 item (a line, or a text between commas) does not "
                  "make a whole number of entries; each entry takes five lines, with one empty "
                  "line between two entries.");
}

// --- Plans -----------------------------------------------------------------------------------

TEST(LevelRenumbering, CloseGapsNumbersFromOneInThePresentOrderKeepingTheRestOfEachName)
{
    // In number order the files are 2, 3, 4 and 7, which become 1, 2, 3 and 4. The order of the
    // renames matters: level002 must leave its name before level003 can take it. The rest of each
    // name stays, as in "a007-x.txt" to "a004-x.txt".
    const std::vector<LevelFolderRow> rows =
        levelFolderRows({"b004.txt", "level002.txt", "a007-x.txt", "level003.txt"});
    const RenumberPlan plan = closeGapsPlan(rows);
    EXPECT_FALSE(plan.refusal);
    EXPECT_EQ(plan.renames, (std::vector<FileRename>{{"level002.txt", "level001.txt"},
                                                     {"level003.txt", "level002.txt"},
                                                     {"b004.txt", "b003.txt"},
                                                     {"a007-x.txt", "a004-x.txt"}}));
    EXPECT_EQ(
        closeGapsQuestion({{"level004.txt", "level003.txt"}, {"level005.txt", "level004.txt"}}),
        "Rename 2 files to close the gaps? level004.txt \u2192 level003.txt, "
        "level005.txt \u2192 level004.txt");
    EXPECT_EQ(closeGapsQuestion({{"level004.txt", "level003.txt"}}),
              "Rename 1 file to close the gaps? level004.txt \u2192 level003.txt");
    // Numbers that already run from 1 without a gap need no rename, and the plan is empty without
    // being a refusal.
    EXPECT_TRUE(closeGapsPlan(levelFolderRows({"001.txt", "002.txt"})).renames.empty());
}

TEST(LevelRenumbering, FilesSharingANumberAreRefused)
{
    // The rows by index are 0 for 001, 1 to 3 for the gaps 002 to 004, 4 and 5 for the two files
    // of 005, 6 for the gap 006 and 7 for 007. The moves below use these indexes.
    const std::vector<LevelFolderRow> rows =
        levelFolderRows({"level001.txt", "level005.txt", "level005-copy.txt", "level007.txt"});
    const std::string refusal = "Level 005 cannot be renumbered: \"level005-copy.txt\" and "
                                "\"level005.txt\" have the same number. Give one of them another "
                                "number first.";
    EXPECT_EQ(closeGapsPlan(rows).refusal, refusal);
    // One shared number refuses the whole plan; the files that could be renumbered are not renamed
    // either.
    EXPECT_TRUE(closeGapsPlan(rows).renames.empty());
    // 001, three gaps, two of 005, a gap, 007.
    EXPECT_EQ(moveRowPlan(rows, 7, kMoveUp).refusal, std::nullopt) << "a gap lies above";
    // Row 5 is a file of 005 and so is the row above it, so a swap would have no meaning. Moves of
    // other files in the same folder are still allowed, as the lines around this one show.
    EXPECT_EQ(moveRowPlan(rows, 5, kMoveUp).refusal, refusal);
    EXPECT_EQ(moveRowPlan(rows, 0, kMoveDown).refusal, std::nullopt) << "a gap lies below";
    EXPECT_EQ(closeGapsPlan(levelFolderRows({"a002.txt", "b002.txt", "c002.txt"})).refusal,
              "Level 002 cannot be renumbered: \"a002.txt\", \"b002.txt\" and \"c002.txt\" have "
              "the same number. Give one of them another number first.");
}

TEST(LevelRenumbering, MovingSwapsWithTheNeighbourOrTakesTheGapBesideItAndStopsAtTheEnds)
{
    const std::vector<LevelFolderRow> rows = levelFolderRows({"level002.txt", "level003.txt"});
    // gap 001, level002, level003
    EXPECT_EQ(moveRowPlan(rows, 1, kMoveUp).renames,
              (std::vector<FileRename>{{"level002.txt", "level001.txt"}}));
    // Each target is the other file's present name, so the two renames cannot be done one after
    // the other as they stand. applyRenames has to go through temporary names.
    EXPECT_EQ(moveRowPlan(rows, 1, kMoveDown).renames,
              (std::vector<FileRename>{{"level002.txt", "level003.txt"},
                                       {"level003.txt", "level002.txt"}}));
    EXPECT_FALSE(canMoveRow(rows, 0, kMoveDown)) << "a gap row moves nowhere";
    EXPECT_FALSE(canMoveRow(rows, 2, kMoveDown));
    EXPECT_TRUE(canMoveRow(rows, 2, kMoveUp));
    // Number 001 is already the lowest, so there is no row above it to take.
    EXPECT_FALSE(canMoveRow(levelFolderRows({"001.txt"}), 0, kMoveUp));
    // A move past the end gives an empty plan, which agrees with canMoveRow.
    EXPECT_TRUE(moveRowPlan(rows, 2, kMoveDown).renames.empty());
}

// --- Applying a plan -------------------------------------------------------------------------

// A folder of numbered files and one without a number, each of its own bytes.
class RenameFolder : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Each file's bytes spell its first name, so the contents after a renumbering tell which
        // file went where. The missing 001 and 004 give closeGaps its work.
        for (const char *name : {"level002.txt", "level003.txt", "level005.txt", "readme.txt"}) {
            writeBytes(folder / name, std::string("bytes of ") + name);
        }
        // The state that every failed renumbering must restore, names and bytes alike.
        before = folder.contents();
    }

    std::vector<FileRename> closeGaps() const
    {
        // Planned from the real listing: 002 to 001, 003 to 002 and 005 to 003. These three
        // renames, in this order, are what the tests with a failing rename count on.
        return closeGapsPlan(listLevelFolder(folder / "").rows).renames;
    }

    TempFolder folder;
    std::map<std::string, std::string> before;
};

TEST_F(RenameFolder, ClosingTheGapsRenamesEachFileAndTouchesNoOther)
{
    EXPECT_EQ(applyRenames(folder / "", closeGaps()), std::nullopt);
    // The whole folder is compared, so an extra or a lost file fails the test as well as a wrong
    // name.
    EXPECT_EQ(folder.contents(),
              (std::map<std::string, std::string>{{"level001.txt", "bytes of level002.txt"},
                                                  {"level002.txt", "bytes of level003.txt"},
                                                  {"level003.txt", "bytes of level005.txt"},
                                                  {"readme.txt", "bytes of readme.txt"}}));
}

TEST_F(RenameFolder, ASwapGoesThroughTemporaryNamesAndLeavesNoneBehind)
{
    const std::vector<LevelFolderRow> rows = listLevelFolder(folder / "").rows;
    // gap 001, level002, level003, gap 004, level005: level002 down.
    EXPECT_EQ(applyRenames(folder / "", moveRowPlan(rows, 1, kMoveDown).renames), std::nullopt);
    // A temporary name left behind would be one more key in this map.
    EXPECT_EQ(folder.contents(),
              (std::map<std::string, std::string>{{"level002.txt", "bytes of level003.txt"},
                                                  {"level003.txt", "bytes of level002.txt"},
                                                  {"level005.txt", "bytes of level005.txt"},
                                                  {"readme.txt", "bytes of readme.txt"}}));
}

// Fails the first rename, then the second, ... until one run does them all; after each failure
// every file has its old name and bytes, and each rename done was taken back once.
void failEachRenameInTurn(const RenameFolder &test, const std::vector<FileRename> &renames,
                          const std::map<std::string, std::string> &before, int expectedSteps)
{
    // The loop has no bound of its own: it ends with the first run that succeeds, which comes once
    // failing is larger than the number of renames needed.
    for (int failing = 1;; ++failing) {
        int calls = 0;
        const std::optional<std::string> failed = applyRenames(
            test.folder / "", renames, [&](const std::string &from, const std::string &to) {
                // The call is counted first and then compared. The chosen call returns EACCES
                // without touching the disk; the later ones, which take renames back, go through
                // to the real function.
                return ++calls == failing ? EACCES : renameWithoutReplacing(from, to);
            });
        if (!failed) {
            // With three steps, runs 1 to 3 fail and run 4 gets through, so failing is 4 here.
            EXPECT_EQ(failing, expectedSteps + 1);
            return;
        }
        EXPECT_EQ(test.folder.contents(), before) << "rename " << failing << " failed";
        EXPECT_NE(failed->find(": Permission denied. Every file has its old name again."),
                  std::string::npos)
            << *failed;
        // One failed call stands between failing - 1 renames done and as many taken back. For
        // failing = 3 that is 2 + 1 + 2 = 5 calls.
        EXPECT_EQ(calls, 2 * failing - 1) << "rename " << failing << " failed";
    }
}

TEST_F(RenameFolder, WhicheverRenameOfClosingTheGapsFailsTheOnesDoneAreTakenBack)
{
    failEachRenameInTurn(*this, closeGaps(), before, 3);
}

TEST_F(RenameFolder, WhicheverRenameOfASwapFailsTheOnesDoneAreTakenBack)
{
    // Two renames to temporary names, two from them.
    failEachRenameInTurn(
        *this, moveRowPlan(listLevelFolder(folder / "").rows, 1, kMoveDown).renames, before, 4);
}

TEST_F(RenameFolder, TheMessageNamesTheRenameThatFailed)
{
    int calls = 0;
    const std::optional<std::string> failed =
        applyRenames(folder / "", closeGaps(), [&](const std::string &from, const std::string &to) {
            // The second call is level003 to level002. By then level002 has become level001, so
            // the test also needs that rename to be undone.
            return ++calls == 2 ? EROFS : renameWithoutReplacing(from, to);
        });
    EXPECT_EQ(failed, "The levels could not be renumbered: \"level003.txt\" could not be renamed "
                      "to \"level002.txt\": Read-only file system. Every file has its old name "
                      "again.");
    EXPECT_EQ(folder.contents(), before);
}

TEST_F(RenameFolder, NoRenameLandsOnAnExistingName)
{
    // Another program made level001.txt after the folder was listed.
    const std::vector<FileRename> renames = closeGaps();
    writeBytes(folder / "level001.txt", "made meanwhile");
    // Taken again, because the new file belongs to what must be kept.
    before = folder.contents();
    const std::optional<std::string> failed = applyRenames(folder / "", renames);
    EXPECT_EQ(failed, "The levels could not be renumbered: \"level002.txt\" could not be renamed "
                      "to \"level001.txt\": File exists. Every file has its old name again.");
    EXPECT_EQ(folder.contents(), before);
    // A plain POSIX rename would silently replace level005.txt; this function must return EEXIST
    // and leave both files.
    EXPECT_EQ(renameWithoutReplacing(folder / "level003.txt", folder / "level005.txt"), EEXIST);
    EXPECT_EQ(folder.contents(), before);
}

// The file system itself refuses to rename an immutable file (as root, on a file system that
// keeps the flag); the renames before it are taken back.
TEST_F(RenameFolder, AFileTheFileSystemWillNotRenameLeavesEveryFileAsItWas)
{
    // level005.txt is the last of the three renames, so two are already done when the file system
    // refuses.
    const std::string immutable = folder / "level005.txt";
    const std::string quietly = " >/dev/null 2>&1";
    if (std::system(("chattr +i '" + immutable + "'" + quietly).c_str()) != 0) {
        GTEST_SKIP() << "chattr +i is not allowed here (not root, or the file system keeps no "
                        "such flag)";
    }
    const std::optional<std::string> failed = applyRenames(folder / "", closeGaps());
    // The flag must be cleared before anything else can end the test, since a folder holding an
    // immutable file cannot be deleted.
    ASSERT_EQ(std::system(("chattr -i '" + immutable + "'" + quietly).c_str()), 0)
        << "the test folder could not be removed";
    EXPECT_EQ(failed, "The levels could not be renumbered: \"level005.txt\" could not be renamed "
                      "to \"level003.txt\": Operation not permitted. Every file has its old name "
                      "again.");
    EXPECT_EQ(folder.contents(), before);
}

} // namespace
} // namespace grhw::testing
