/*
 * Drives saveLevel on a small level and checks what reaches the disk, the message log and the file
 * dialog. Each test builds its entries, empties the log of setup messages, gives the scripted
 * dialog an answer where one is needed, and then saves. The expected sequence is the reminder, a
 * check of the level and its texts, the dialog, and the write. A refused level therefore stops
 * before the dialog, while a bad target is reported after it. The parameterised suites feed these
 * two kinds of failure from tables of cases, and they also check that the level is unchanged and
 * that no stray file is left.
 */
#include "support/child_process.h"
#include "support/level_command_fixture.h"

#include "files/level_file_storage.h"
#include "files/level_file_writer.h"
#include "levels/level_commands.h"
#include "model/menu_commands.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>

namespace grhw::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Kind = ScriptedFileDialogPort::Kind;

// The expected bytes for the level of placeExampleLevel: five lines per entry, each ended by CRLF,
// with one empty line between entries and none after the last. The order is Type, Rank, Team, X
// Pos, Z Pos, so the Gunner's lines are 2, 1, 2, 6000, 3000.
const std::string kExampleFile =
    "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n1\r\n2\r\n6000\r\n3000\r\n";

class SaveCommandTest : public LevelCommandTest
{
protected:
    // The example level: the Player at X 1500, Z 8200 and a Gunner at X 6000, Z 3000.
    void placeExampleLevel()
    {
        // The vertical click position counts down from 10000 to give Z: 10000 - 1800 = 8200 here,
        // and 10000 - 7000 = 3000 for the Gunner.
        click(1500, 1800);
        click(6000, 7000);
        // Drops whatever the clicks logged, so that a test can compare the whole log with the
        // messages of the save alone.
        messageLog.take();
    }

    // This also holds in the failure tests, where a second message follows the dialog, so the 1 is
    // not the number of messages at the end of the save.
    void expectOneSaveDialogAfterTheReminder() { expectOneDialog(Kind::Save, "Save As", 1); }
};

TEST_F(SaveCommandTest, WritesTheLevelByteForByteWithTheReminderFirstAndNoConfirmation)
{
    placeExampleLevel();
    const std::string path = folder / "001.txt";
    dialogs.answer(path);
    // Counting starts after the clicks, so only a change made by the save itself would show.
    LevelChangeCounter changes(level);

    saveLevel(level, dialogs);

    EXPECT_EQ(messageLog.messages, Messages{kSaveReminder});
    expectOneSaveDialogAfterTheReminder();
    EXPECT_EQ(readBytes(path), kExampleFile);
    EXPECT_EQ(changes.changes, 0) << "saving changes nothing in the level";
}

TEST_F(SaveCommandTest, ReplacesTheWholeOfAnExistingLongerFile)
{
    placeExampleLevel();
    const std::string path = folder / "001.txt";
    // The old file starts with the very bytes to be written and goes on for more than 5000 others.
    // A save that overwrote from the start without cutting the file would leave that tail, and the
    // comparison below would fail.
    writeBytes(path, kExampleFile + "\r\n3\r\n1\r\n2\r\n10\r\n10\r\n" + std::string(5000, 'x'));
    dialogs.answer(path);

    saveLevel(level, dialogs);

    EXPECT_EQ(readBytes(path), kExampleFile);
    EXPECT_EQ(folder.names(), std::set<std::string>{"001.txt"}) << "no temporary file is left";
}

// An empty field still takes its own line, and spaces at the ends and non-ASCII UTF-8 bytes are
// kept. Entry 2 thus becomes 2, an empty line, 2, 300 and a last empty line, which is its Z Pos
// and not a separator.
TEST_F(SaveCommandTest, WritesFieldsAsTheyStandEmptyOrNot)
{
    click(100, 200);
    click(300, 400);
    level.setField(2, Field::Rank, "");
    level.setField(2, Field::ZPos, "");
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
    // and the "a" of "am" is one. The expected text below is split for the same reason.
    level.setField(1, Field::Team,
                   " T\xC3\xA9"
                   "am ");
    messageLog.take();
    const std::string path = folder / "level.txt";
    dialogs.answer(path);

    saveLevel(level, dialogs);

    EXPECT_EQ(messageLog.messages, Messages{kSaveReminder});
    EXPECT_EQ(readBytes(path), "1\r\n1\r\n T\xC3\xA9"
                               "am \r\n100\r\n9800\r\n\r\n2\r\n\r\n2\r\n300\r\n\r\n");
}

TEST_F(SaveCommandTest, CancellingTheDialogWritesNothing)
{
    placeExampleLevel();
    // An empty path is how the scripted dialog reports that the user cancelled.
    dialogs.answer("");
    LevelChangeCounter changes(level);

    saveLevel(level, dialogs);

    EXPECT_EQ(messageLog.messages, Messages{kSaveReminder});
    expectOneSaveDialogAfterTheReminder();
    EXPECT_TRUE(folder.names().empty());
    EXPECT_EQ(changes.changes, 0);
}

// --- Levels that Save refuses -------------------------------------------------------------

struct InvalidLevelCase
{
    const char *name;
    friend void PrintTo(const InvalidLevelCase &c, std::ostream *os) { *os << c.name; }
    // Puts the invalid level together. A plain function pointer is enough because the lambdas
    // capture nothing; they get the level as an argument.
    void (*build)(LevelCommandTest &test, Level &level);
};

class SaveRefusesAnInvalidLevel : public SaveCommandTest,
                                  public ::testing::WithParamInterface<InvalidLevelCase>
{
};

TEST_P(SaveRefusesAnInvalidLevel, AfterTheReminderWithNoDialogAndNoFile)
{
    GetParam().build(*this, level);
    messageLog.take();
    LevelChangeCounter changes(level);

    saveLevel(level, dialogs);

    // The reminder comes even for a level that is then refused, so it must be logged before the
    // level is checked.
    EXPECT_EQ(messageLog.messages, (Messages{kSaveReminder, kInvalidLevel}));
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(folder.names().empty());
    EXPECT_EQ(changes.changes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SaveRefusesAnInvalidLevel,
    ::testing::Values(
        InvalidLevelCase{"NothingPlaced", [](LevelCommandTest &, Level &) {}},
        InvalidLevelCase{"OnlyThePlayer",
                         [](LevelCommandTest &, Level &level) {
                             mapMouseUp(level, MouseButton::Left, 100, 100);
                         }},
        // The count alone would let this through, with entry 1 still "Text1" to "Text5".
        InvalidLevelCase{"EnemiesButNoPlayer",
                         [](LevelCommandTest &, Level &level) {
                             level.selectOption(ObjectType::Gunner);
                             mapMouseUp(level, MouseButton::Left, 100, 100);
                             mapMouseUp(level, MouseButton::Left, 200, 200);
                         }}),
    caseName<InvalidLevelCase>);

// --- Texts that would not read back ----------------------------------------------------------

struct UnreadableCase
{
    const char *name;
    friend void PrintTo(const UnreadableCase &c, std::ostream *os) { *os << c.name; }
    // Counted from 1, as in the message. The test places three entries, so this must be 1 to 3.
    int entry;
    Field field;
    // Holds a std::string rather than a pointer because one case builds its text at run time.
    std::string text;
    // The field's name as the refusal shows it, such as "Z Pos" for Field::ZPos.
    const char *label;
    // A part of the stated reason; the test looks for it anywhere in the message.
    const char *why;
};

class SaveRefusesAnUnreadableText : public SaveCommandTest,
                                    public ::testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(SaveRefusesAnUnreadableText, NamingEntryFieldAndWhyUntilTheUserCorrectsIt)
{
    const UnreadableCase &c = GetParam();
    click(100, 100);
    click(200, 200);
    click(300, 300);
    // Kept so that the same field can be put right later, which shows that this text alone blocked
    // the save.
    const std::string before = level.field(c.entry, c.field);
    level.setField(c.entry, c.field, c.text);
    messageLog.take();
    LevelChangeCounter changes(level);

    saveLevel(level, dialogs);

    ASSERT_EQ(messageLog.messages.size(), 2U);
    EXPECT_EQ(messageLog.messages[0], kSaveReminder);
    const std::string &refusal = messageLog.messages[1];
    EXPECT_THAT(refusal, StartsWith("Entry " + std::to_string(c.entry) + " cannot be saved: its " +
                                    c.label + " text "));
    EXPECT_THAT(refusal, HasSubstr(c.why));
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(folder.names().empty());
    // Must stay ahead of the correction below, which is itself an edit of the level.
    EXPECT_EQ(changes.changes, 0);

    // Corrected, the level saves.
    level.setField(c.entry, c.field, before);
    // Clears the two messages of the refused save, so that the second save is judged on its own
    // log.
    messageLog.take();
    dialogs.answer(folder / "level.txt");
    saveLevel(level, dialogs);
    EXPECT_EQ(messageLog.messages, Messages{kSaveReminder});
    EXPECT_EQ(folder.names(), std::set<std::string>{"level.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SaveRefusesAnUnreadableText,
    ::testing::Values(
        UnreadableCase{"Comma", 2, Field::Team, "1,2", "Team", "comma"},
        UnreadableCase{"QuotedText", 3, Field::Rank, "\"elite\" 2", "Rank", "double quote"},
        // Read back as it stands here, but the game would run it on over the line end.
        UnreadableCase{"LoneLeadingQuote", 2, Field::Team, "\"7", "Team", "double quote"},
        // A text pasted in that makes a file Open would refuse as larger than 1 MiB.
        UnreadableCase{"FileTooLargeToOpen", 3, Field::Team, std::string(1100 * 1000, 'T'), "Team",
                       "larger than 1 MiB"},
        UnreadableCase{"LineBreak", 2, Field::ZPos, "5\n0", "Z Pos", "line break"},
        UnreadableCase{"CarriageReturn", 3, Field::XPos, "50\r", "X Pos", "line break"},
        UnreadableCase{"NotUtf8", 2, Field::Type, "3\xFF", "Type", "UTF-8"}),
    caseName<UnreadableCase>);

// Entry 3 is spoiled first, and in its first field, while entry 2 is spoiled in its last. Only a
// search that finishes one entry before going to the next names entry 2; going by order of
// editing, or through one field of all entries at a time, would name entry 3.
TEST_F(SaveCommandTest, NamesTheFirstUnreadableTextInFileOrder)
{
    click(100, 100);
    click(200, 200);
    click(300, 300);
    level.setField(3, Field::Type, "3,");
    level.setField(2, Field::ZPos, "1,5");
    messageLog.take();

    saveLevel(level, dialogs);

    ASSERT_EQ(messageLog.messages.size(), 2U);
    EXPECT_THAT(messageLog.messages[1], StartsWith("Entry 2 cannot be saved: its Z Pos text "));
}

TEST_F(SaveCommandTest, WritesTheLargestLevelThatOpensAndItOpensAgain)
{
    placeExampleLevel();
    const std::vector<FieldTexts> example = {textsOf(1), textsOf(2)};
    // The + 1 makes up for the one-character Team text "2" that is replaced. The example takes 44
    // bytes, so 43 remain without that text, and a text of the limit minus 43 fills the file to
    // exactly the limit.
    const std::string longTeam(kMaxLevelFileBytes - levelFileSize(example) + 1, 'T');
    level.setField(2, Field::Team, longTeam);
    // Copied before newLevel clears the level, to compare with what Open reads back.
    const std::vector<FieldTexts> saved = {textsOf(1), textsOf(2)};
    const std::string path = folder / "001.txt";
    dialogs.answer(path);

    saveLevel(level, dialogs);

    EXPECT_EQ(std::filesystem::file_size(path), kMaxLevelFileBytes);
    // Without this the old entries would still be there, and the checks below could pass even if
    // Open read nothing.
    newLevel(level);
    messageLog.take();
    dialogs.answer(path);
    openLevel(level, dialogs);
    EXPECT_EQ(messageLog.messages, Messages{});
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
    EXPECT_EQ(textsOf(1), saved[0]);
    EXPECT_EQ(textsOf(2), saved[1]);
}

// --- Targets that cannot be written ----------------------------------------------------------

const std::string kOldFile = "old level\r\n";

struct FailureCase
{
    const char *name;
    friend void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }
    // Makes the target in the folder; returns its path, or "" when the case cannot be set up here.
    std::string (*prepare)(const TempFolder &folder, std::string &skipReason);
    // Matched as a substring.
    const char *reason; // part of the system's reason
};

class SaveReportsAFailure : public SaveCommandTest,
                            public ::testing::WithParamInterface<FailureCase>
{
};

// What kind of node is at `path`, without following a link: a fault could replace it by a file.
mode_t kindOf(const std::string &path)
{
    // The word struct is required, since a function is also called stat and hides the type of that
    // name.
    struct stat node
    {
    };
    // A path that cannot be examined gives 0. In the MissingFolder case the kind is therefore 0
    // before and after, and the two still compare equal.
    return ::lstat(path.c_str(), &node) == 0 ? node.st_mode & S_IFMT : 0;
}

TEST_P(SaveReportsAFailure, KeepingTheOldFileAndLeavingNothingBehind)
{
    placeExampleLevel();
    // Written before prepare runs, because the ReadOnlyFile case turns this very file into the
    // target.
    writeBytes(folder / "old.txt", kOldFile);
    std::string skipReason;
    const std::string target = GetParam().prepare(folder, skipReason);
    if (target.empty()) {
        GTEST_SKIP() << skipReason;
    }
    // Taken after prepare, so the pipes, links and folders made for the case count as present
    // before the save.
    const std::set<std::string> namesBefore = folder.names();
    const mode_t kindBefore = kindOf(target);
    const int filesOpenBefore = openFileCount();
    dialogs.answer(target);
    LevelChangeCounter changes(level);

    {
        const HangGuard guard; // a pipe opened for writing waits for a reader
        saveLevel(level, dialogs);
    }

    ASSERT_EQ(messageLog.messages.size(), 2U);
    EXPECT_EQ(messageLog.messages[0], kSaveReminder);
    expectOneSaveDialogAfterTheReminder();
    EXPECT_THAT(messageLog.messages[1],
                StartsWith("The level could not be saved to \"" + target + "\": "));
    EXPECT_THAT(messageLog.messages[1], HasSubstr(GetParam().reason));
    EXPECT_EQ(readBytes(folder / "old.txt"), kOldFile);
    EXPECT_EQ(folder.names(), namesBefore) << "no temporary file is left";
    EXPECT_EQ(kindOf(target), kindBefore) << "the target is what it was";
    EXPECT_EQ(openFileCount(), filesOpenBefore) << "no file is left open";
    EXPECT_EQ(changes.changes, 0);
}

// A character device with the numbers of /dev/full, made in the test's own folder. The real
// /dev/full is never a target: a faulty save run as root would replace it.
std::string makeCharacterDevice(const TempFolder &folder, std::string &skipReason)
{
    const std::string path = folder / "full";
    // Making a device node normally needs root, so an ordinary user gets the skip with the
    // system's reason.
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        skipReason = "cannot make a device node here: " + std::string(std::strerror(errno));
        return {};
    }
    return path;
}

// Ends with its full stop because the null device test compares the complete message and not just
// a part of it.
constexpr const char *kNotARegularFile = "it is not a regular file.";

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveReportsAFailure,
    ::testing::Values(FailureCase{"FolderAsTarget",
                                  [](const TempFolder &folder, std::string &) {
                                      std::filesystem::create_directory(folder / "level.txt");
                                      return folder / "level.txt";
                                  },
                                  "directory"},
                      FailureCase{"MissingFolder",
                                  [](const TempFolder &folder, std::string &) {
                                      return folder / "missing/level.txt";
                                  },
                                  "No such file or directory"},
                      FailureCase{"ReadOnlyFile",
                                  [](const TempFolder &folder, std::string &skipReason) {
                                      if (geteuid() == 0) {
                                          skipReason = "permissions do not stop root from writing";
                                          return std::string();
                                      }
                                      // Replaces the whole mode with read for the owner. The save
                                      // cannot write the file, yet the test can still read it
                                      // afterwards to check its content.
                                      std::filesystem::permissions(
                                          folder / "old.txt", std::filesystem::perms::owner_read);
                                      return folder / "old.txt";
                                  },
                                  "Permission denied"},
                      FailureCase{"NamedPipe",
                                  [](const TempFolder &folder, std::string &) {
                                      const std::string path = folder / "001.txt";
                                      EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
                                      return path;
                                  },
                                  kNotARegularFile},
                      FailureCase{"CharacterDevice", makeCharacterDevice, kNotARegularFile},
                      FailureCase{"LinkToAPipe",
                                  [](const TempFolder &folder, std::string &) {
                                      EXPECT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
                                      // A relative link target is looked up from the link's own
                                      // folder, so "pipe" means the pipe made just above. kindOf
                                      // sees the link itself, so the test notices if the save puts
                                      // a regular file in its place.
                                      std::filesystem::create_symlink("pipe", folder / "001.txt");
                                      return folder / "001.txt";
                                  },
                                  kNotARegularFile},
                      FailureCase{"SymbolicLinkLoop",
                                  [](const TempFolder &folder, std::string &) {
                                      // Each link names the other, so following either one never
                                      // reaches a file.
                                      std::filesystem::create_symlink("002.txt",
                                                                      folder / "001.txt");
                                      std::filesystem::create_symlink("001.txt",
                                                                      folder / "002.txt");
                                      return folder / "001.txt";
                                  },
                                  "Too many levels of symbolic links."}),
    caseName<FailureCase>);

// The system's own /dev/null, which takes every byte and keeps none. The save runs as a user who
// cannot write /dev (nobody, where the test runs as root), so a fault cannot replace the node.
TEST_F(SaveCommandTest, RefusesTheNullDevice)
{
    placeExampleLevel();
    dialogs.answer("/dev/null");

    // The callback hands back one string, so the messages and the change count are packed into it,
    // one per line, and checked together below.
    const std::string outcome = runAsAnOrdinaryUser([this] {
        LevelChangeCounter changes(level);
        saveLevel(level, dialogs);
        std::string seen;
        for (const std::string &message : messageLog.messages) {
            seen += message + "\n";
        }
        return seen + std::to_string(changes.changes) + " changes";
    });

    EXPECT_EQ(outcome, kSaveReminder + "\nThe level could not be saved to \"/dev/null\": " +
                           kNotARegularFile + "\n0 changes");
    struct stat node
    {
    };
    // Looks at the node itself after the save: it must still be a character device and not a file
    // put in its place.
    ASSERT_EQ(::lstat("/dev/null", &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode));
}

} // namespace
} // namespace grhw::testing
