// grhw-level renumber as a user runs it: the built program on small folders, with its exact
// output, exit status and what it left in the folder.

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

// Checks, through the built program, that level files are renamed so that their numbers run from
// 001 without a gap. The tests write files with known bytes, run the tool with or without --apply
// and compare the folder before and after, so they see which file went where and not just what was
// printed. A run that is refused or fails midway must leave the folder as it was.
const std::string kLevelTool = GRHW_LEVEL_TOOL;

// Files whose bytes are their names, so a rename shows in what each name holds.
void writeNamed(const TempFolder &folder, const std::vector<std::string> &names)
{
    for (const std::string &name : names) {
        writeBytes(folder / name, name);
    }
}

TEST(LevelRenumber, PrintsTheRenamesAndChangesNothingUntilAskedToApplyThem)
{
    TempFolder folder;
    writeNamed(folder, {"level002.txt", "level004.txt", "notes.txt"});
    const std::map<std::string, std::string> before = folder.contents();
    // 004 takes the number that 002 gives up, so the lines also stand in an order in which the
    // renames can be done one after the other.
    const std::string printed = "level002.txt -> level001.txt\nlevel004.txt -> level002.txt\n";

    ProgramRun run = runProgram(kLevelTool, {"renumber", "."}, folder / "");
    EXPECT_EQ(run.out, printed);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(folder.contents(), before);

    // Started from / with the folder's full path, and still the printed names come without a
    // folder in front.
    run = runProgram(kLevelTool, {"renumber", "--apply", folder / ""}, "/");
    EXPECT_EQ(run.out, printed);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // The left side is the new name, the right side the bytes, which are the old name: what was
    // level004.txt is now level002.txt.
    EXPECT_EQ(folder.contents(),
              (std::map<std::string, std::string>{{"level001.txt", "level002.txt"},
                                                  {"level002.txt", "level004.txt"},
                                                  {"notes.txt", "notes.txt"}}));

    // Nothing left to do.
    run = runProgram(kLevelTool, {"renumber", "--apply", "."}, folder / "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST(LevelRenumber, RefusesDuplicatesAndWrongCommandLines)
{
    TempFolder folder;
    // Both names carry the number 002, as the digits need not stand at the end of the name.
    // Closing the gap would send both to 001.
    writeNamed(folder, {"level002.txt", "level002-copy.txt"});
    const std::map<std::string, std::string> before = folder.contents();
    ProgramRun run = runProgram(kLevelTool, {"renumber", "--apply", "."}, folder / "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "grhw-level: Level 002 cannot be renumbered: \"level002-copy.txt\" and "
                       "\"level002.txt\" have the same number. Give one of them another number "
                       "first.\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(folder.contents(), before);

    // A folder that cannot be read is status 1 here; the wrong command lines below give 2.
    run = runProgram(kLevelTool, {"renumber", "missing"}, folder / "");
    EXPECT_EQ(run.err, "grhw-level: missing: cannot be read: No such file or directory\n");
    EXPECT_EQ(run.status, 1);

    const std::vector<std::pair<std::vector<std::string>, std::string>> usage = {
        {{"renumber"}, "renumber needs a FOLDER"},
        {{"renumber", "--force", "."}, "unknown option --force"},
        {{"renumber", "--apply=yes", "."}, "the option --apply takes no value"},
        {{"renumber", ".", "other"}, "renumber takes one FOLDER"},
    };
    for (const auto &[arguments, why] : usage) {
        run = runProgram(kLevelTool, arguments, folder / "");
        // Only the first line, the reason, is compared exactly; for the usage after it, being
        // there is enough.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "grhw-level: " + why);
        EXPECT_NE(run.err.find("usage: grhw-level"), std::string::npos);
        EXPECT_EQ(run.status, 2);
    }
    EXPECT_EQ(folder.contents(), before);
}

// A name may hold any byte but "/": printed raw, a newline would break the one rename a line
// and an escape sequence would reach the terminal.
TEST(LevelRenumber, PrintsNamesWithTheirControlCharactersEscaped)
{
    TempFolder folder;
    writeNamed(folder, {"x\n003.txt", "level\x1B]0;t\a002.txt"});
    ProgramRun run = runProgram(kLevelTool, {"renumber", "--apply", "."}, folder / "");
    EXPECT_EQ(run.out, "level\\x1B]0;t\\x07002.txt -> level\\x1B]0;t\\x07001.txt\n"
                       "x\\x0A003.txt -> x\\x0A002.txt\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // Escaping is for the printed line alone. On disk the names keep their raw bytes, and just the
    // number has changed.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"level\x1B]0;t\a001.txt", "x\n002.txt"}));

    // A second file with number 001 brings on the refusal for duplicates, whose message has to
    // quote a name with a newline in it.
    writeNamed(folder, {"x\n001.txt"});
    run = runProgram(kLevelTool, {"renumber", "."}, folder / "");
    // The first newline is also the last character, so the message stays on one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("\"x\\x0A001.txt\""), std::string::npos) << run.err;
    EXPECT_EQ(run.status, 1);

    run = runProgram(kLevelTool, {"renumber", "gone\x1B[2J"}, folder / "");
    EXPECT_EQ(run.err, "grhw-level: gone\\x1B[2J: cannot be read: No such file or directory\n");
    EXPECT_EQ(run.status, 1);
}

// A file the file system will not rename (immutable, where root may make it so): the renames
// done before it are taken back.
TEST(LevelRenumber, ARenameThatFailsLeavesEveryFileWithItsOldName)
{
    TempFolder folder;
    // The targets are 001, 002 and 003, so two renames can be done before the immutable file stops
    // the third.
    writeNamed(folder, {"level002.txt", "level003.txt", "level005.txt"});
    const std::map<std::string, std::string> before = folder.contents();
    const std::string immutable = folder / "level005.txt";
    // Setting the flag takes special rights and a file system that knows it, so the test is
    // skipped where it fails. The single quotes keep the path one word for the shell.
    if (std::system(("chattr +i '" + immutable + "' >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "chattr +i is not allowed here";
    }
    const ProgramRun run = runProgram(kLevelTool, {"renumber", "--apply", "."}, folder / "");
    // Comes before the expectations because an immutable file cannot be deleted, and the temporary
    // folder could not be removed with it inside.
    ASSERT_EQ(std::system(("chattr -i '" + immutable + "' >/dev/null 2>&1").c_str()), 0)
        << "the test folder could not be removed";
    // Renames that were taken back are not printed either.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "grhw-level: The levels could not be renumbered: \"level005.txt\" could "
                       "not be renamed to \"level003.txt\": Operation not permitted. Every file "
                       "has its old name again.\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(folder.contents(), before);
}

} // namespace
} // namespace grhw::testing
