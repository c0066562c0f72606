// grhw-level check as a user runs it: the built program on small folders and files, with its
// exact output and exit status.

#include "support/run_program.h"
#include "support/sample_level.h"

#include "support/temp_folder.h"

#include <grhw_version.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

// The tests lay out a temporary folder, run the tool as a separate process and judge what comes
// back: its output, its exit status and, in some tests, the names left in the folder. Cases that
// differ just in files and arguments are rows of one table run by one loop; pipes, links,
// permissions, shell redirections and parsed JSON have tests of their own. Expected texts carry
// line numbers, so they hang on the layout that level() writes. Status 1 stands for errors found
// or a report that could not be written, status 2 for a wrong command line or a path that cannot
// be checked.
const std::string kLevelTool = GRHW_LEVEL_TOOL;

// Two entries of five lines, Type, Rank, Team, X Pos and Z Pos, with an empty line between them: a
// Player at 1500, 8200 and an enemy of the other team at 6000, 3000. Its contents draw no finding,
// so what is reported for a file holding it comes from the file's name or its neighbours, such as
// a gap in the numbers.
const std::string kGood = "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n1\r\n2\r\n6000\r\n3000\r\n";

// Messages are compared byte for byte, so the spelling of these three texts is part of the
// expected output. The Rank message comes without a "would become" part, for 0 as for text that is
// no number, while the range message carries one: 12000, -5 and 10001 would each become 10.
const std::string kRank =
    "Only Support numbers great than 1. Well actual it just doesn't support 0 (because it causes "
    "the game to try and divide by zero) and to tell the truth I have not tried negatives";
const std::string kRange = "Coordinates can only go between 0-->10000";
// Whether a correction follows depends on the Player's team. With the Player on team 1, an entry
// on team 1 would become 2; with the Player on team 2, the entry already holds 2 and the message
// stands alone.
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
            // The text goes in as it is, without quotes, so a comma or a double quote in it would
            // not survive as one text. That is why the row for texts.txt spells out its bytes by
            // hand.
            bytes += text + "\r\n";
        }
    }
    return bytes;
}

// For a count of 101 the file has 505 texts and 100 empty lines between entries, which makes the
// 605 items that the report for many.txt sets against the limit of 600.
std::string manyEntries(int count)
{
    std::vector<std::vector<std::string>> entries{{"1", "1", "1", "1500", "8200"}};
    // The Player is in the list before the loop starts, so a count below 1 still gives one entry.
    while (static_cast<int>(entries.size()) < count) {
        entries.push_back({"2", "1", "2", "6000", "3000"});
    }
    return level(entries);
}

// One run of the program: what to lay out, what to pass and what must come back. Standard error
// has no field because the loop expects it to be empty for every row; a case that writes there
// needs a test of its own.
struct CheckCase
{
    const char *name;
    // Files are created in the sorted order of the map and not in the order a row lists them, so a
    // row cannot depend on which file was made first.
    std::map<std::string, std::string> files; // path in the folder -> bytes
    // Paths are relative to the temporary folder, which is the program's working directory. The
    // expected output therefore holds no folder name that changes from run to run.
    std::vector<std::string> arguments;
    // The whole standard output, with the notes and the closing count. Under -q or --quiet those
    // two go away and the errors stay, so a run with nothing but a note to tell prints nothing.
    std::string out;
    // 1 as soon as one error is reported, otherwise 0. Warnings appear in the closing count but
    // leave the status 0, and a note does not even keep the count from saying "no problems".
    int status;
};

void writeFiles(const TempFolder &folder, const std::map<std::string, std::string> &files)
{
    for (const auto &[name, bytes] : files) {
        const std::filesystem::path path = folder / name;
        // Missing parents are made and existing ones accepted, so several files may share a
        // folder. A plain name such as rules.txt has the temporary folder itself as its parent.
        // Without this step there would be no levels folder to write 001.txt into.
        std::filesystem::create_directories(path.parent_path());
        writeBytes(path, bytes);
    }
}

// The rows fix the order of findings as well as their texts. Files of a folder come in byte order,
// so README.txt stands before level002.TXT; files named as arguments come in the order given.
// Within a file the findings go by line, and an error comes before a warning about the same text.
const std::vector<CheckCase> &checkCases()
{
    // Some rows sit right at a limit: 100 entries with an empty line after the last make 500 texts
    // and 100 empty lines, the full 600 items, and big.txt is one byte over 1 MiB. Being a single
    // line, big.txt also shows that size is reported ahead of the item count. Literals are split
    // after a hex escape when a digit follows, because the escape takes in every hex digit after
    // it and would swallow the 1 of "1" or the 31 of "31m".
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
         "levels/004.txt:1: error: no level 003 between 002 and 004\n"
         "levels/004.txt:10: error: entry 2, X Pos: \"12000\": " +
             kRange +
             " (\"12000\" would become \"10\")\n"
             "levels/005.txt:8: error: entry 2, Rank: \"0\": " +
             kRank +
             "\n"
             "levels/006.txt:1: error: the level holds 1 entry; a level needs the Player and at "
             "least one more\n"
             "5 level files, 4 errors in 3 files\n",
         1},
        {"no 001, two files of one number, a longer gap, and a notes file that is no level",
         {{"levels/002.txt", kGood},
          {"levels/level002.TXT", kGood},
          {"levels/006.txt", kGood},
          {"levels/README.txt", "Levels of the second world.\n"},
          {"levels/007.dat", "not a level"},
          {"levels/sub/001.txt", kGood}},
         {"check", "levels"},
         "levels/002.txt:1: error: no level 001; the game loads levels from 001 on, and the "
         "lowest here is 002\n"
         "levels/002.txt:1: error: 2 files for level 002: 002.txt, level002.TXT\n"
         "levels/006.txt:1: error: no levels 003 to 005 between 002 and 006\n"
         "levels/README.txt:1: note: no three-digit level number in its name, so the game does "
         "not load it; not checked\n"
         "levels/level002.TXT:1: error: 2 files for level 002: 002.txt, level002.TXT\n"
         "3 level files, 4 errors in 3 files\n",
         1},
        {"a notes file beside clean levels is no problem",
         {{"levels/001.txt", kGood}, {"levels/002.txt", kGood}, {"levels/notes.txt", "notes"}},
         {"check", "levels"},
         "levels/notes.txt:1: note: no three-digit level number in its name, so the game does "
         "not load it; not checked\n"
         "2 level files, no problems\n",
         0},
        {"quiet prints the problems alone, with -q too",
         {{"levels/002.txt", kGood}, {"levels/readme.txt", kGood}},
         {"check", "-q", "levels"},
         "levels/002.txt:1: error: no level 001; the game loads levels from 001 on, and the "
         "lowest here is 002\n",
         1},
        {"quiet and clean prints nothing",
         {{"levels/001.txt", kGood}, {"levels/notes.txt", kGood}},
         {"check", "levels", "--quiet"},
         "",
         0},
        {"a folder without levels is one error of the folder",
         {{"levels/sub/001.txt", kGood}},
         {"check", "levels"},
         "levels: error: no level 001; the game loads levels from 001 on, and there is none "
         "here\n"
         "0 level files, 1 error in 1 folder\n",
         1},
        {"every refusal of Open",
         {{"empty.txt", ""},
          {"blank.txt", "\r\n\r\n"},
          {"half.txt", "1\r\n1\r\n"},
          {"many.txt", manyEntries(101)},
          {"big.txt", std::string(1024 * 1024 + 1, '1')}},
         {"check", "empty.txt", "blank.txt", "half.txt", "many.txt", "big.txt"},
         "empty.txt:1: error: cannot be opened: it is empty\n"
         "blank.txt:1: error: cannot be opened: it is empty\n"
         "half.txt:1: error: cannot be opened: its 2 items (lines, and texts between commas) do "
         "not make a whole number of entries; each entry takes five lines, with one empty line "
         "between two entries\n"
         "many.txt:1: error: cannot be opened: it holds 605 items (lines), and a level holds at "
         "most 600 (100 entries)\n"
         "big.txt:1: error: cannot be opened: it is larger than 1 MiB, far more than any level "
         "file holds\n"
         "5 level files, 5 errors in 5 files\n",
         1},
        {"the most entries Open takes, with a blank line after them, are a level",
         {{"full.txt", sampleLevelFile(100) + "\r\n"}},
         {"check", "full.txt"},
         "1 level file, no problems\n",
         0},
        {"every rule's message, with and without a correction",
         {{"rules.txt", level({{"7", "1", "1", "1500", "8200"},
                               {"1", "1", "2", "6000", "3000"},
                               {"9", "0", "1", "-5", "10001"}})}},
         {"check", "rules.txt"},
         "rules.txt:1: error: entry 1, Type: \"7\": First Entry Must Always be 1.(ie Player) "
         "(\"7\" would become \"1\")\n"
         "rules.txt:7: error: entry 2, Type: \"1\": Only First Entry Can be 1. (\"1\" would "
         "become \"2\")\n"
         "rules.txt:13: error: entry 3, Type: \"9\": Only Numbers 1,2 & 3 are valid entries. "
         "1=Player, 2=Enemy, 3=Building (\"9\" would become \"2\")\n"
         "rules.txt:14: error: entry 3, Rank: \"0\": " +
             kRank +
             "\n"
             "rules.txt:15: error: entry 3, Team: \"1\": " +
             kTeam +
             " (\"1\" would become \"2\")\n"
             "rules.txt:16: error: entry 3, X Pos: \"-5\": " +
             kRange +
             " (\"-5\" would become \"10\")\n"
             "rules.txt:17: error: entry 3, Z Pos: \"10001\": " +
             kRange +
             " (\"10001\" would become \"10\")\n"
             "1 level file, 7 errors in 1 file\n",
         1},
        {"texts that Save refuses and bytes that are not UTF-8",
         {{"texts.txt", "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n\"1,5\"\r\n2\xE9\r\n6000\r\n"
                        "\"\"\"x\"\r\n"}},
         {"check", "texts.txt"},
         "texts.txt:1: warning: holds bytes that are not UTF-8 text, so it is read as Latin-1\n"
         "texts.txt:8: error: entry 2, Rank: \"1,5\": Save refuses it: the text holds a comma, "
         "which would split it in two when the level is opened again\n"
         "texts.txt:11: error: entry 2, Z Pos: \"\"x\"\": Save refuses it: the text begins with "
         "a double quote, which the game takes for the start of a quoted text that runs on to "
         "the next double quote, over the end of its line\n"
         "1 level file, 2 errors and 1 warning in 1 file\n",
         1},
        {"a warning alone is a problem, and leaves the status 0",
         {{"latin.txt", "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n1\r\n2\r\n6000\r\n30\xE9\r\n"}},
         {"check", "latin.txt"},
         "latin.txt:1: warning: holds bytes that are not UTF-8 text, so it is read as Latin-1\n"
         "1 level file, 1 warning in 1 file\n",
         0},
        {"an enemy on the Player's team 2 is an error the rule cannot correct",
         {{"team.txt", level({{"1", "1", "2", "1500", "8200"},
                              {"2", "1", "2", "6000", "3000"},
                              {"3", "1", "2", "3000", "3000"}})}},
         {"check", "team.txt"},
         "team.txt:9: error: entry 2, Team: \"2\": " + kTeam +
             "\n"
             "team.txt:15: error: entry 3, Team: \"2\": " +
             kTeam +
             "\n"
             "1 level file, 2 errors in 1 file\n",
         1},
        {"a zero-width character is printed as the warning names it",
         {{"zero.txt",
           level({{"1", "1", "1", "1500", "8200"}, {"2", "1", "2\u200B", "6000", "3000\uFEFF"}})}},
         {"check", "zero.txt"},
         "zero.txt:9: warning: entry 2, Team: \"2\\u200B\": holds a character that a text box "
         "does not show as itself: U+200B\n"
         "zero.txt:11: warning: entry 2, Z Pos: \"3000\\uFEFF\": holds a character that a text "
         "box does not show as itself: U+FEFF\n"
         "1 level file, 2 warnings in 1 file\n",
         0},
        {"control and bidirectional characters in names and texts are printed escaped",
         {{"levels/001.txt", kGood},
          {"levels/\x1B[1A\x1B[2K\r002.txt",
           level({{"1", "1", "1", "1500", "8200"},
                  {"2", "\x1B]0;owned\a\x1B[2J", "2", "6000", "3000"},
                  {"2",
                   "\xE2\x80\xAE"
                   "1",
                   "2", "3000", "3000"},
                  {"2",
                   "\xC2\x9B"
                   "31m\x7F",
                   "2", "1500", "5000"}})},
          {"levels/notes\xE2\x81\xA6\xFF.txt", "notes"}},
         {"check", "levels"},
         "levels/\\x1B[1A\\x1B[2K\\x0D002.txt:8: error: entry 2, Rank: "
         "\"\\x1B]0;owned\\x07\\x1B[2J\": " +
             kRank +
             "\n"
             "levels/\\x1B[1A\\x1B[2K\\x0D002.txt:8: warning: entry 2, Rank: "
             "\"\\x1B]0;owned\\x07\\x1B[2J\": holds characters that a text box does not show "
             "as themselves: U+001B, U+0007\n"
             "levels/\\x1B[1A\\x1B[2K\\x0D002.txt:14: error: entry 3, Rank: \"\\u202E1\": " +
             kRank +
             "\n"
             "levels/\\x1B[1A\\x1B[2K\\x0D002.txt:14: warning: entry 3, Rank: \"\\u202E1\": "
             "holds a character that a text box does not show as itself: U+202E\n"
             "levels/\\x1B[1A\\x1B[2K\\x0D002.txt:20: error: entry 4, Rank: "
             "\"\\u009B31m\\x7F\": " +
             kRank +
             "\n"
             "levels/\\x1B[1A\\x1B[2K\\x0D002.txt:20: warning: entry 4, Rank: "
             "\"\\u009B31m\\x7F\": holds characters that a text box does not show as "
             "themselves: U+009B, U+007F\n"
             "levels/notes\\u2066\\xFF.txt:1: note: no three-digit level number in its name, so "
             "the game does not load it; not checked\n"
             "2 level files, 3 errors and 3 warnings in 1 file\n",
         1},
        {"a marker hidden under a later one is a warning on its entry's first line",
         {{"hidden.txt", level({{"1", "1", "1", "1500", "8200"},
                                {"2", "1", "2", "6000", "3000"},
                                {"3", "1", "2", "6100", "3000"}})}},
         {"check", "hidden.txt"},
         "hidden.txt:7: warning: Entry 2 is hidden under entry 3.\n"
         "1 level file, 1 warning in 1 file\n",
         0},
        {"-- ends the options, and - is standard input",
         {{"-q", kGood}},
         {"check", "--", "-q", "-"},
         "<stdin>:1: error: cannot be opened: it is empty\n"
         "2 level files, 1 error in 1 file\n",
         1},
    };
    // The table is static, built at the first call, so the reference stays valid for as long as
    // the caller loops over it.
    return cases;
}

// All rows share this one test. Its checks are EXPECT and not ASSERT, so a row that fails does not
// keep the later ones from running.
TEST(LevelCheck, PrintsEachProblemInTheCompilerFormAndExitsWithItsStatus)
{
    for (const CheckCase &c : checkCases()) {
        // Adds the row's name to each failure below; a mismatch would otherwise show two texts
        // without telling which row they belong to.
        SCOPED_TRACE(c.name);
        // A new folder for each row, since levels left over from an earlier one would fill gaps or
        // add findings in the next.
        TempFolder folder;
        writeFiles(folder, c.files);
        // Taken after the files are laid out and before the run, so that a difference afterwards
        // can only come from the program.
        const std::set<std::string> before = folder.names();
        const ProgramRun run = runProgram(kLevelTool, c.arguments, folder / "");
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(folder.names(), before); // checking writes nothing
    }
}

// The game loads level 002 by its name whatever stands there; a notes file is never read, so a
// pipe of that name cannot make the check wait.
TEST(LevelCheck, ANumberedFileThatCannotBeReadIsAnErrorOfItsLevel)
{
    TempFolder folder;
    writeFiles(folder, {{"levels/001.txt", kGood}, {"elsewhere/level.txt", "1\r\n"}});
    // Opening a pipe to read normally waits for a writer, and none ever comes here. Getting the
    // message for 002 thus also shows that the program does not wait on it.
    ASSERT_EQ(mkfifo((folder / "levels/002.txt").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder / "levels/notes.txt").c_str(), 0600), 0);
    // A relative target is resolved from the folder that holds the link, so this leads out of
    // levels and into elsewhere. The expected message is about the one line of the target, which
    // shows that the link is followed.
    std::filesystem::create_symlink("../elsewhere/level.txt", folder / "levels/003.txt");
    // These last three names fail in different ways: a target that does not exist, a link to
    // itself that never resolves, and a folder with a level's name. Making a link does not require
    // its target to exist.
    std::filesystem::create_symlink("nothere.txt", folder / "levels/004.txt");
    std::filesystem::create_symlink("005.txt", folder / "levels/005.txt");
    std::filesystem::create_directory(folder / "levels/006.txt");
    const ProgramRun run = runProgram(kLevelTool, {"check", "levels"}, folder / "");
    // All six numbered names count as level files whether they can be read or not, so no gap is
    // reported between 001 and 006. The reasons given for 004, 005 and 006 are the system's own
    // error texts and follow its wording.
    EXPECT_EQ(run.out,
              "levels/002.txt:1: error: cannot be opened: it is not a regular file\n"
              "levels/003.txt:1: error: cannot be opened: its 1 item (a line, or a text between "
              "commas) does not make a whole number of entries; each entry takes five lines, "
              "with one empty line between two entries\n"
              "levels/004.txt:1: error: cannot be opened: No such file or directory\n"
              "levels/005.txt:1: error: cannot be opened: Too many levels of symbolic links\n"
              "levels/006.txt:1: error: cannot be opened: Is a directory\n"
              "levels/notes.txt:1: note: no three-digit level number in its name, so the game "
              "does not load it; not checked\n"
              "6 level files, 5 errors in 5 files\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

// A PATH that is not there, or a folder its user may not list, is no finding but a wrong
// command line (as root, the check runs as nobody, who sees what a user sees); the other PATHs
// are checked all the same.
TEST(LevelCheck, APathThatIsNotThereOrCannotBeListedIsStatusTwo)
{
    TempFolder folder;
    writeFiles(folder, {{"levels/001.txt", kGood}, {"more/002.txt", kGood}});
    std::filesystem::create_symlink("nothere.txt", folder / "dangling.txt");
    // The user that the program runs as has to get through the temporary folder to reach levels
    // and more, and that user may not be its owner.
    ASSERT_EQ(chmod((folder / "").c_str(), 0755), 0);
    // Mode 0311 takes the right to read from everyone, the owner included, but leaves the right to
    // pass through. The path can be reached and still not be listed, which is another failure than
    // a path that is missing.
    ASSERT_EQ(chmod((folder / "levels").c_str(), 0311), 0);
    const auto checkAsUser = [&](const std::vector<std::string> &paths) {
        std::vector<std::string> arguments{"check"};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        // An ordinary user is already held back by the mode. Root is not, and would list the
        // folder all the same, so for root the tool is started through setpriv.
        if (geteuid() != 0) {
            return runProgram(kLevelTool, arguments, folder / "");
        }
        // Placed ahead of "check", so that setpriv gets its own options first, then the program to
        // start, then that program's arguments. --clear-groups drops root's supplementary groups,
        // which the process would otherwise need to be told how to treat.
        arguments.insert(arguments.begin(),
                         {"--reuid=nobody", "--regid=nogroup", "--clear-groups", kLevelTool});
        return runProgram("/usr/bin/setpriv", arguments, folder / "");
    };
    const ProgramRun alone = checkAsUser({"levels"});
    const ProgramRun withOthers = checkAsUser({"levels", "nothere.txt", "more", "dangling.txt"});
    // Given back as soon as both runs are over, because an ordinary user could not list levels to
    // remove the file in it.
    chmod((folder / "levels").c_str(), 0755);
    // A folder that cannot be listed is neither counted nor a finding, so standard output alone
    // reads like success; the message on standard error and the status tell the difference.
    EXPECT_EQ(alone.out, "0 level files, no problems\n");
    EXPECT_EQ(alone.err, "grhw-level: cannot check levels: Permission denied\n");
    EXPECT_EQ(alone.status, 2);
    // The error in more would by itself mean status 1. The paths that could not be checked raise
    // it to 2, and the report is still printed.
    EXPECT_EQ(withOthers.out, "more/002.txt:1: error: no level 001; the game loads levels from "
                              "001 on, and the lowest here is 002\n"
                              "1 level file, 1 error in 1 file\n");
    // One line for each path that fails, in the order of the arguments. dangling.txt is refused
    // this way because it was named directly; a broken link inside a checked folder is an error of
    // its level instead.
    EXPECT_EQ(withOthers.err, "grhw-level: cannot check levels: Permission denied\n"
                              "grhw-level: cannot check nothere.txt: No such file or directory\n"
                              "grhw-level: cannot check dangling.txt: No such file or directory\n");
    EXPECT_EQ(withOthers.status, 2);
}

// One level on standard input, named <stdin>, beside files.
TEST(LevelCheck, ReadsALevelFromStandardInput)
{
    TempFolder folder;
    writeFiles(
        folder,
        {{"001.txt", kGood},
         {"input.txt", level({{"1", "1", "1", "1500", "8200"}, {"2", "1", "1", "6000", "3000"}})}});
    // The shell is there to connect input.txt to standard input. With -c, the argument after the
    // script becomes $0, so the tool's path needs no quoting inside the script, and exec puts the
    // tool in the shell's place, which makes the status its own.
    const ProgramRun run = runProgram(
        "/bin/sh", {"-c", "exec \"$0\" check 001.txt - < input.txt", kLevelTool}, folder / "");
    EXPECT_EQ(run.out, "<stdin>:9: error: entry 2, Team: \"1\": " + kTeam +
                           " (\"1\" would become \"2\")\n"
                           "2 level files, 1 error in 1 file\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

// The JSON report as a program reads it: parsed, every file and finding with each of its parts,
// the escaped characters given back as they were.
TEST(LevelCheck, TheJsonReportHoldsEveryFileAndFindingWithItsParts)
{
    TempFolder folder;
    // The escape byte sorts before the digit 0, which puts this file ahead of 001.txt in the
    // report, while its level number is still read as 3.
    const std::string name = "levels/\x1B[2K003.txt";
    writeFiles(folder, {{"levels/001.txt", kGood},
                        {"levels/notes.txt", "notes"},
                        {name, level({{"1", "1", "1", "1500", "8200"},
                                      {"2", "\xE2\x80\xAE\x1B", "2", "6000", "3000"}})}});
    const ProgramRun run =
        runProgram(kLevelTool, {"check", "--format", "json", "levels"}, folder / "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    // Searched in the raw output, because parsing turns an escaped character back into the
    // character itself and would hide whether it had been printed as it is.
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\xE2\x80\xAE"), std::string::npos) << run.out;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const QJsonObject report = document.object();

    const auto path = [](const std::string &bytes) { return QString::fromStdString(bytes); };
    const QJsonArray files = report["files"].toArray();
    // A missing "files", or one that is no array, becomes an empty array, so this catches that as
    // well. It has to hold before the elements are indexed.
    ASSERT_EQ(files.size(), 3);
    // Whole objects are compared, so a key too many or too few fails too; the order of the keys
    // does not matter.
    EXPECT_EQ(files[0].toObject(),
              (QJsonObject{{"path", path(name)}, {"level", 3}, {"checked", true}}));
    EXPECT_EQ(files[1].toObject(),
              (QJsonObject{{"path", "levels/001.txt"}, {"level", 1}, {"checked", true}}));
    // A name without a level number gives null for the level and not 0, and the file is listed
    // although it was not checked.
    EXPECT_EQ(files[2].toObject(),
              (QJsonObject{
                  {"path", "levels/notes.txt"}, {"level", QJsonValue::Null}, {"checked", false}}));

    const QJsonArray problems = report["problems"].toArray();
    ASSERT_EQ(problems.size(), 4);
    EXPECT_EQ(problems[0].toObject(),
              (QJsonObject{{"path", path(name)},
                           {"line", 1},
                           {"severity", "error"},
                           {"entry", QJsonValue::Null},
                           {"field", QJsonValue::Null},
                           {"text", QJsonValue::Null},
                           {"message", "no level 002 between 001 and 003"}}));
    EXPECT_EQ(problems[1].toObject(), (QJsonObject{{"path", path(name)},
                                                   {"line", 8},
                                                   {"severity", "error"},
                                                   {"entry", 2},
                                                   {"field", "Rank"},
                                                   {"text", path("\xE2\x80\xAE\x1B")},
                                                   {"message", QString::fromStdString(kRank)}}));
    // The same Rank text gives two findings: the error above, and this warning for the characters
    // it holds.
    EXPECT_EQ(problems[2].toObject()["severity"], "warning");
    EXPECT_EQ(problems[2].toObject()["text"], path("\xE2\x80\xAE\x1B"));
    EXPECT_EQ(problems[3].toObject()["severity"], "note");
    EXPECT_EQ(problems[3].toObject()["path"], "levels/notes.txt");

    // The note is counted under "notes" but is not mentioned in "text", and notes.txt is not one
    // of the 2 level files.
    EXPECT_EQ(report["summary"].toObject(),
              (QJsonObject{{"level_files", 2},
                           {"errors", 2},
                           {"warnings", 1},
                           {"notes", 1},
                           {"text", "2 level files, 2 errors and 1 warning in 1 file"}}));
}

// A report that never reached its reader is no clean bill: a full disk under "> report.txt".
TEST(LevelCheck, AReportThatCannotBeWrittenSaysSoAndIsNoSuccess)
{
    TempFolder folder;
    writeFiles(folder, {{"levels/001.txt", kGood}});
    // /dev/full can be opened, but writes to it fail for lack of space, so no real disk has to be
    // filled. The level has no findings and would give status 0; the 1 comes from the lost report
    // alone.
    const ProgramRun run = runProgram(
        "/bin/sh", {"-c", "exec \"$0\" check levels > /dev/full", kLevelTool}, folder / "");
    EXPECT_EQ(run.err, "grhw-level: the report could not be written to standard output.\n");
    EXPECT_EQ(run.status, 1);
}

TEST(LevelCheck, AWrongCommandLineGivesTheUsageOnStandardErrorAndStatusTwo)
{
    // The rows are refused for the form of their arguments; none of the files they name exist.
    // After "--" a second -o is no option any more, so the row with y.png names three levels where
    // one is allowed.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"-x"},
        {"check"},
        {"check", "--quiet"},
        {"check", "--bogus", "levels"},
        {"check", "-x", "levels"},
        {"check", "--quiet=yes", "levels"},
        {"check", "--format"},
        {"check", "--format=xml", "levels"},
        {"frobnicate"},
        {"render"},
        {"render", "a.txt"},
        {"render", "a.txt", "-o"},
        {"render", "a.txt", "b.txt", "-o", "x.png"},
        {"render", "-o", "x.png", "--", "a.txt", "-o", "y.png"},
        {"render", "a.txt", "-o", "x.png", "--scale", "0"},
        {"render", "a.txt", "-o", "x.png", "--scale=two"},
        {"render", "a.txt", "-o", "x.png", "--scale"},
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
        // Only render as the first argument brings up the usage of render. No arguments, a stray
        // option and an unknown command all get the usage of check.
        const std::string command = arguments.empty() ? "check" : arguments.front();
        EXPECT_NE(run.err.find("\nusage: grhw-level " +
                               (command == "render" ? command : std::string("check"))),
                  std::string::npos)
            << run.err;
    }
    // A refused render must not leave an x.png or y.png behind.
    EXPECT_TRUE(folder.names().empty());
}

TEST(LevelCheck, HelpAndVersionNeedNoDisplay)
{
    TempFolder folder;
    const ProgramRun version = runProgram(kLevelTool, {"--version"}, folder / "", {"DISPLAY"});
    // The GNU form: the name and version, then the copyright and the licence.
    EXPECT_TRUE(
        version.out.starts_with(std::string("grhw-level ") + GRHW_VERSION + "\nCopyright (C) "))
        << version.out;
    EXPECT_NE(version.out.find("\nLicense MIT"), std::string::npos) << version.out;
    EXPECT_EQ(version.status, 0);
    // Each usage is just the beginning of the expected output. The folder is empty, so the rows
    // with levels show that -h after a path still gives help and status 0, though that path does
    // not exist.
    const struct
    {
        std::vector<std::string> arguments;
        std::string usage;
    } helps[] = {
        {{"--help"}, "usage: grhw-level check"},
        {{"check", "--help"}, "usage: grhw-level check [-q] [--format=text|json] [--] PATH..."},
        {{"check", "levels", "-h"}, "usage: grhw-level check [-q]"},
        {{"render", "--help"}, "usage: grhw-level render [--scale=S] -o OUT.png [--] LEVEL"},
        {{"renumber", "--help"}, "usage: grhw-level renumber [--apply] FOLDER"},
        {{"renumber", "levels", "-h"}, "usage: grhw-level renumber"},
    };
    for (const auto &help : helps) {
        const ProgramRun run = runProgram(kLevelTool, help.arguments, folder / "", {"DISPLAY"});
        SCOPED_TRACE(help.arguments.back());
        // Help that was asked for goes to standard output, unlike the usage after a wrong command
        // line, which goes to standard error.
        EXPECT_TRUE(run.out.starts_with(help.usage)) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

} // namespace
} // namespace grhw::testing
