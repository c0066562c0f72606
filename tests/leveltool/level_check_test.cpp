// grhw-level check as a user runs it: the built program on small folders and files, with its
// exact output and exit status.

#include "support/run_program.h"

#include "support/temp_folder.h"

#include <grhw_version.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

const std::string kLevelTool = GRHW_LEVEL_TOOL;

const std::string kGood = "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n1\r\n2\r\n6000\r\n3000\r\n";

const std::string kRank =
    "Only Support numbers great than 1. Well actual it just doesn't support 0 (because it causes "
    "the game to try and divide by zero) and to tell the truth I have not tried negatives";
const std::string kRange = "Coordinates can only go between 0-->10000";
const std::string kTeam =
    "Enemy must be on different team form the Player. Otherwise you can't shot each other";

// A level of the given entries, as the editor writes it.
std::string level(const std::vector<std::vector<std::string>> &entries)
{
    std::string bytes;
    for (const auto &entry : entries) {
        if (!bytes.empty()) {
            bytes += "\r\n";
        }
        for (const std::string &text : entry) {
            bytes += text + "\r\n";
        }
    }
    return bytes;
}

std::string manyEntries(int count)
{
    std::vector<std::vector<std::string>> entries{{"1", "1", "1", "1500", "8200"}};
    while (static_cast<int>(entries.size()) < count) {
        entries.push_back({"2", "1", "2", "6000", "3000"});
    }
    return level(entries);
}

struct CheckCase
{
    const char *name;
    std::map<std::string, std::string> files; // path in the folder -> bytes
    std::vector<std::string> arguments;
    std::string out;
    int status;
};

void writeFiles(const TempFolder &folder, const std::map<std::string, std::string> &files)
{
    for (const auto &[name, bytes] : files) {
        const std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        writeBytes(path, bytes);
    }
}

const std::vector<CheckCase> &checkCases()
{
    static const std::vector<CheckCase> cases = {
        {"a clean folder",
         {{"levels/001.txt", kGood}, {"levels/002.txt", kGood}},
         {"check", "levels"},
         "2 level files, no problems\n",
         0},
        {"the folder with a gap and three broken levels",
         {{"levels/001.txt", kGood},
          {"levels/002.txt", kGood},
          {"levels/004.txt",
           level({{"1", "1", "1", "1500", "8200"}, {"2", "1", "2", "12000", "3000"}})},
          {"levels/005.txt",
           level({{"1", "1", "1", "1500", "8200"}, {"2", "0", "2", "6000", "3000"}})},
          {"levels/006.txt", level({{"1", "1", "1", "1500", "8200"}})}},
         {"check", "levels/"},
         "levels/004.txt:10: entry 2, X Pos: \"12000\": " + kRange +
             " (\"12000\" would become \"10\")\n"
             "levels/005.txt:8: entry 2, Rank: \"0\": " +
             kRank +
             "\n"
             "levels/006.txt:1: the level holds 1 entry; a level needs the Player and at least "
             "one more\n"
             "levels: no level 003 between 002 and 004\n"
             "5 level files, 4 problems in 3 files and the numbering\n",
         1},
        {"no 001, two files of one number, a longer gap and a name without a number",
         {{"levels/002.txt", kGood},
          {"levels/level002.TXT", kGood},
          {"levels/006.txt", kGood},
          {"levels/readme.txt", kGood},
          {"levels/007.dat", "not a level"},
          {"levels/sub/001.txt", kGood}},
         {"check", "levels"},
         "levels: no level 001; the game loads levels from 001 on, and the lowest here is 002\n"
         "levels: 2 files for level 002: 002.txt, level002.TXT\n"
         "levels: no levels 003 to 005 between 002 and 006\n"
         "levels/readme.txt: note: no three-digit level number in its name, so the game does "
         "not load it\n"
         "4 level files, 3 problems in the numbering\n",
         1},
        {"quiet prints the problems alone",
         {{"levels/002.txt", kGood}, {"levels/readme.txt", kGood}},
         {"check", "--quiet", "levels"},
         "levels: no level 001; the game loads levels from 001 on, and the lowest here is 002\n",
         1},
        {"quiet and clean prints nothing",
         {{"levels/001.txt", kGood}, {"levels/notes.txt", kGood}},
         {"check", "levels", "--quiet"},
         "",
         0},
        {"an empty folder has no level 001",
         {{"levels/sub/001.txt", kGood}},
         {"check", "levels"},
         "levels: no level 001; the game loads levels from 001 on, and there is none here\n"
         "0 level files, 1 problem in the numbering\n",
         1},
        {"every refusal of Open",
         {{"empty.txt", ""},
          {"blank.txt", "\r\n\r\n"},
          {"half.txt", "1\r\n1\r\n"},
          {"many.txt", manyEntries(101)},
          {"big.txt", std::string(1024 * 1024 + 1, '1')}},
         {"check", "nothere.txt", "empty.txt", "blank.txt", "half.txt", "many.txt", "big.txt"},
         "nothere.txt: cannot be opened: No such file or directory\n"
         "empty.txt: cannot be opened: it is empty\n"
         "blank.txt: cannot be opened: it is empty\n"
         "half.txt: cannot be opened: its 2 items (lines, and texts between commas) do not make "
         "a whole number of entries; each entry takes five lines, with one empty line between "
         "two entries\n"
         "many.txt: cannot be opened: it holds 605 items (lines), and a level holds at most 600 "
         "(100 entries)\n"
         "big.txt: cannot be opened: it is larger than 1 MiB, far more than any level file "
         "holds\n"
         "6 level files, 6 problems in 6 files\n",
         1},
        {"the most entries Open takes, with a blank line after them, are a level",
         {{"full.txt", manyEntries(100) + "\r\n"}},
         {"check", "full.txt"},
         "1 level file, no problems\n",
         0},
        {"every rule's message, with and without a correction",
         {{"rules.txt", level({{"7", "1", "1", "1500", "8200"},
                               {"1", "1", "2", "6000", "3000"},
                               {"9", "0", "1", "-5", "10001"}})}},
         {"check", "rules.txt"},
         "rules.txt:1: entry 1, Type: \"7\": First Entry Must Always be 1.(ie Player) (\"7\" would "
         "become \"1\")\n"
         "rules.txt:7: entry 2, Type: \"1\": Only First Entry Can be 1. (\"1\" would become "
         "\"2\")\n"
         "rules.txt:13: entry 3, Type: \"9\": Only Numbers 1,2 & 3 are valid entries. 1=Player, "
         "2=Enemy, 3=Building (\"9\" would become \"2\")\n"
         "rules.txt:14: entry 3, Rank: \"0\": " +
             kRank +
             "\n"
             "rules.txt:15: entry 3, Team: \"1\": " +
             kTeam +
             " (\"1\" would become \"2\")\n"
             "rules.txt:16: entry 3, X Pos: \"-5\": " +
             kRange +
             " (\"-5\" would become \"10\")\n"
             "rules.txt:17: entry 3, Z Pos: \"10001\": " +
             kRange +
             " (\"10001\" would become \"10\")\n"
             "1 level file, 7 problems in 1 file\n",
         1},
        {"texts that Save refuses and bytes that are not UTF-8",
         {{"texts.txt", "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n\"1,5\"\r\n2\xE9\r\n6000\r\n"
                        "\"\"\"x\"\r\n"}},
         {"check", "texts.txt"},
         "texts.txt: holds bytes that are not UTF-8 text, so it is read as Latin-1\n"
         "texts.txt:8: entry 2, Rank: \"1,5\": Save refuses it: the text holds a comma, which "
         "would split it in two when the level is opened again\n"
         "texts.txt:11: entry 2, Z Pos: \"\"x\"\": Save refuses it: the text begins with a double "
         "quote, which the game takes for the start of a quoted text that runs on to the next "
         "double quote, over the end of its line\n"
         "1 level file, 3 problems in 1 file\n",
         1},
    };
    return cases;
}

TEST(LevelCheck, PrintsEachProblemInTheCompilerFormAndExitsWithItsStatus)
{
    for (const CheckCase &c : checkCases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeFiles(folder, c.files);
        const std::set<std::string> before = folder.names();
        const ProgramRun run = runProgram(kLevelTool, c.arguments, folder / "");
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(folder.names(), before); // checking writes nothing
    }
}

TEST(LevelCheck, APipeOrALinkInAFolderIsNoTrap)
{
    TempFolder folder;
    writeFiles(folder, {{"levels/001.txt", kGood}, {"elsewhere/level.txt", "1\r\n"}});
    ASSERT_EQ(mkfifo((folder / "levels/002.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("../elsewhere/level.txt", folder / "levels/003.txt");
    std::filesystem::create_symlink("nothere.txt", folder / "levels/004.txt");
    const ProgramRun run = runProgram(kLevelTool, {"check", "levels"}, folder / "");
    EXPECT_EQ(run.out,
              "levels/003.txt: cannot be opened: its 1 item (a line, or a text between commas) "
              "does not make a whole number of entries; each entry takes five lines, with one "
              "empty line between two entries\n"
              "levels: no level 002 between 001 and 003\n"
              "levels/002.txt: note: not a regular file, not checked\n"
              "levels/004.txt: note: not a regular file, not checked\n"
              "2 level files, 2 problems in 1 file and the numbering\n");
    EXPECT_EQ(run.status, 1);
}

// A folder that its user may not list: as root, the check runs as nobody, who sees what a user
// sees.
TEST(LevelCheck, AFolderThatCannotBeListedIsOneProblemOfThatFolder)
{
    TempFolder folder;
    writeFiles(folder, {{"levels/001.txt", kGood}, {"more/002.txt", kGood}});
    ASSERT_EQ(chmod((folder / "").c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder / "levels").c_str(), 0311), 0);
    const auto checkAsUser = [&](const std::vector<std::string> &paths) {
        std::vector<std::string> arguments{"check"};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        if (geteuid() != 0) {
            return runProgram(kLevelTool, arguments, folder / "");
        }
        arguments.insert(arguments.begin(),
                         {"--reuid=nobody", "--regid=nogroup", "--clear-groups", kLevelTool});
        return runProgram("/usr/bin/setpriv", arguments, folder / "");
    };
    const ProgramRun alone = checkAsUser({"levels"});
    const ProgramRun withOthers = checkAsUser({"levels", "nothere.txt", "more"});
    chmod((folder / "levels").c_str(), 0755);
    EXPECT_EQ(alone.out, "levels: cannot be read: Permission denied\n"
                         "0 level files, 1 problem in 1 folder\n");
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(withOthers.out,
              "levels: cannot be read: Permission denied\n"
              "nothere.txt: cannot be opened: No such file or directory\n"
              "more: no level 001; the game loads levels from 001 on, and the lowest here is 002\n"
              "2 level files, 3 problems in 1 file, 1 folder and the numbering\n");
    EXPECT_EQ(withOthers.status, 1);
}

// A report that never reached its reader is no clean bill: a full disk under "> report.txt".
TEST(LevelCheck, AReportThatCannotBeWrittenSaysSoAndIsNoSuccess)
{
    TempFolder folder;
    writeFiles(folder, {{"levels/001.txt", kGood}});
    const ProgramRun run = runProgram(
        "/bin/sh", {"-c", "exec \"$0\" check levels > /dev/full", kLevelTool}, folder / "");
    EXPECT_EQ(run.err, "grhw-level: the report could not be written to standard output.\n");
    EXPECT_EQ(run.status, 1);
}

TEST(LevelCheck, AWrongCommandLineGivesTheUsageOnStandardErrorAndStatusTwo)
{
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"check"},
        {"check", "--quiet"},
        {"check", "--bogus", "levels"},
        {"frobnicate"},
        {"render"},
        {"render", "a.txt"},
        {"render", "a.txt", "-o"},
        {"render", "a.txt", "b.txt", "-o", "x.png"},
        {"render", "a.txt", "-o", "x.png", "--scale", "0"},
        {"render", "a.txt", "-o", "x.png", "--scale", "two"},
    };
    TempFolder folder;
    for (const std::vector<std::string> &arguments : wrong) {
        const ProgramRun run = runProgram(kLevelTool, arguments, folder / "");
        std::string shown;
        for (const std::string &argument : arguments) {
            shown += argument + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("grhw-level: ")) << run.err;
        EXPECT_NE(run.err.find("\nusage: grhw-level check"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(folder.names().empty());
}

TEST(LevelCheck, HelpAndVersionNeedNoDisplay)
{
    TempFolder folder;
    const ProgramRun version = runProgram(kLevelTool, {"--version"}, folder / "", {"DISPLAY"});
    EXPECT_EQ(version.out, std::string("grhw-level ") + GRHW_VERSION + "\n");
    EXPECT_EQ(version.status, 0);
    const ProgramRun help = runProgram(kLevelTool, {"--help"}, folder / "", {"DISPLAY"});
    EXPECT_TRUE(help.out.starts_with("usage: grhw-level check")) << help.out;
    EXPECT_EQ(help.status, 0);
}

} // namespace
} // namespace grhw::testing
