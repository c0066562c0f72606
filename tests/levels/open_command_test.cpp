/*
 * Drives openLevel as a user would: a scripted dialog gives a path, and the level, the message log
 * and the dialog requests show what came of it. The first tests follow loads that succeed, through
 * the edit rules, the order of events and the forms and encodings a file may have. The others
 * cover a cancelled dialog, maps that are not empty and files that cannot be used, where one
 * change reported by the level is already a failure. The fixture's level, dialogs, messageLog and
 * folder are shared by the steps of a test.
 */
#include "support/child_process.h"
#include "support/level_command_fixture.h"
#include "support/utf16_bytes.h"

#include "files/level_file_writer.h"
#include "levels/level_commands.h"
#include "model/menu_commands.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace grhw::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Kind = ScriptedFileDialogPort::Kind;

// The rule messages are compared as whole strings, so their spelling here must match the program's
// letter by letter, odd wording included.
const std::string kFirstEntryMessage = "First Entry Must Always be 1.(ie Player)";
const std::string kRankMessage =
    "Only Support numbers great than 1. Well actual it just doesn't support 0 (because it causes "
    "the game to try and divide by zero) and to tell the truth I have not tried negatives";
const std::string kCoordinateMessage = "Coordinates can only go between 0-->10000";
const std::string kTypesMessage =
    "Only Numbers 1,2 & 3 are valid entries. 1=Player, 2=Enemy, 3=Building";

// Two entries of five lines with an empty line between them, eleven items in all. The cuts and
// changes made further down rely on this exact length and on the last line being "3000".
const std::string kExampleFile =
    "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n1\r\n2\r\n6000\r\n3000\r\n";
const std::vector<FieldTexts> kExampleEntries = {{"1", "1", "1", "1500", "8200"},
                                                 {"2", "1", "2", "6000", "3000"}};

// Where a marker should lie on the map. Left is the X text as a number, while top runs the other
// way from Z: Z 8200 gives 10000 - 8200 = 1800.
struct ExpectedMarker
{
    ObjectType picture;
    float left;
    float top;
};

class OpenCommandTest : public LevelCommandTest
{
protected:
    // The answer must be queued before openLevel runs, since the scripted dialog takes it at once
    // and fails the test when none is waiting.
    void openFile(const std::string &bytes)
    {
        const std::string path = folder / "level.txt";
        writeBytes(path, bytes);
        dialogs.answer(path);
        openLevel(level, dialogs);
    }

    // The 0 says that no message had been shown when the dialog appeared, so any rule message came
    // after it.
    void expectOneOpenDialogFirst() { expectOneDialog(Kind::Open, "Open", 0); }

    // The level as a completed load leaves it.
    void expectLoaded(const std::vector<FieldTexts> &entries,
                      const std::vector<ExpectedMarker> &markers)
    {
        // Must stop the test on a mismatch, because the loop reads markers with the indexes of
        // entries.
        ASSERT_EQ(entries.size(), markers.size());
        EXPECT_EQ(level.counterCaption(Counter::EntryCount), std::to_string(entries.size()));
        EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");
        // The loaded level already has its Player, so that option is off and the palette stands on
        // Gunner.
        EXPECT_FALSE(level.isPlayerOptionEnabled());
        EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
        // Both highest numbers equal the entry count, so no marker or group is left over beyond
        // the last entry.
        EXPECT_EQ(level.highestMarker(), static_cast<int>(entries.size()));
        EXPECT_EQ(level.highestFieldGroup(), static_cast<int>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int entry = static_cast<int>(i) + 1;
            SCOPED_TRACE("entry " + std::to_string(entry));
            EXPECT_EQ(textsOf(entry), entries[i]);
            const Marker *m = level.marker(entry);
            // Stops here on a missing marker, as the lines below go through the pointer.
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->picture, markers[i].picture);
            EXPECT_EQ(m->left, markers[i].left);
            EXPECT_EQ(m->top, markers[i].top);
            EXPECT_EQ(m->width, 615.0F);
            EXPECT_EQ(m->height, 645.0F);
            EXPECT_TRUE(m->shown);
            EXPECT_TRUE(m->enabled);
            // Group 1 exists before any load, and whether it shows depends on what happened
            // earlier. The tests that care check it themselves.
            if (entry > 1) {
                EXPECT_FALSE(level.fieldGroup(entry)->shown) << "loading shows no new group";
            }
        }
    }
};

// Z 8200 and 3000 become the tops 1800 and 7000.
const std::vector<ExpectedMarker> kExampleMarkers = {{ObjectType::Player, 1500, 1800},
                                                     {ObjectType::Gunner, 6000, 7000}};

TEST_F(OpenCommandTest, BuildsTheLevelOfASavedFileThroughTheEditRules)
{
    openFile(kExampleFile);

    expectOneOpenDialogFirst();
    // Entry 1's type replaces "Text1", so its rule runs once; nothing else is reported.
    EXPECT_EQ(messageLog.messages, Messages{kFirstEntryMessage});
    expectLoaded(kExampleEntries, kExampleMarkers);
    EXPECT_TRUE(level.fieldGroup(1)->shown);
}

TEST_F(OpenCommandTest, OpensWhatSaveWroteAfterNew)
{
    click(1500, 1800);
    click(6000, 7000);
    switchPalette();
    click(2500, 500);
    level.setField(2, Field::Rank, "5");
    level.setField(3, Field::Team, "7");
    // The leading space must survive Save and Open as typed, while the marker still lands at 6000.
    level.setField(2, Field::XPos, " 6000");
    // Read from the level before New, so the comparison is with what was saved and not with
    // constants.
    const std::vector<FieldTexts> saved = {textsOf(1), textsOf(2), textsOf(3)};
    const std::string path = folder / "003.txt";
    dialogs.answer(path);
    saveLevel(level, dialogs);
    newLevel(level);
    // Noted after New, because loading must leave group 1 as it finds it, shown or hidden.
    const bool groupOneShown = level.fieldGroup(1)->shown;
    // Messages and requests from the saving are cleared, so that the Open dialog counts as the one
    // dialog, with no message before it.
    messageLog.take();
    dialogs.requests.clear();
    dialogs.answer(path);

    openLevel(level, dialogs);

    // Field group 1 kept the old Player's texts, so its sets change nothing and run no rule; the
    // marker is placed all the same.
    EXPECT_EQ(messageLog.messages, Messages{});
    expectOneOpenDialogFirst();
    expectLoaded(saved, {{ObjectType::Player, 1500, 1800},
                         {ObjectType::Gunner, 6000, 7000},
                         {ObjectType::Bunker, 2500, 500}});
    EXPECT_EQ(level.fieldGroup(1)->shown, groupOneShown);
}

TEST_F(OpenCommandTest, SetsTheCountBeforeCreatingAnyEntry)
{
    // Writes down the notifications in the order they arrive. A change of the current entry would
    // show as "current", and the expected list has none.
    struct Order : LevelObserver
    {
        void counterChanged(Counter counter) override
        {
            events.push_back(counter == Counter::EntryCount ? "count" : "current");
        }
        void markerCreated(int entry) override
        {
            events.push_back("marker " + std::to_string(entry));
        }
        void fieldGroupCreated(int entry) override
        {
            events.push_back("group " + std::to_string(entry));
        }
        std::vector<std::string> events;
    } order;
    // The observer is a local of this test while the level belongs to the fixture and outlives it,
    // so it has to be removed before the test ends.
    level.addObserver(&order);

    openFile(kExampleFile);

    level.removeObserver(&order);
    // A marker is announced once its entry is loaded: marker 1 before entry 1's type rule shows
    // its message, marker 2 when the loading ends.
    EXPECT_EQ(order.events, (std::vector<std::string>{"count", "marker 1", "group 2", "marker 2"}));
}

TEST_F(OpenCommandTest, RunsEveryRuleWithItsMessagesAndPlacesMarkersByTheCorrectedTexts)
{
    // Rank 0 is reported but kept. X 20000 and Z -5 are each reported and become "10", and type 7
    // is reported and becomes "2". Texts such as "01" and "5e3" stay as typed and still place the
    // marker at 1 and at 10000 - 5000 = 5000.
    openFile("1\r\n0\r\n1\r\n20000\r\n8200\r\n\r\n" // rank 0, X out of range
             "1\r\n1\r\n1\r\n1500\r\n-5\r\n\r\n"    // copies entry 1's type and team: no rule
             "3\r\n1\r\n2\r\n01\r\n5e3\r\n\r\n"     // a building, numbers as typed
             "7\r\n1\r\n5\r\n100\r\n100\r\n\r\n"    // no such type
             "2.5\r\n1\r\n3\r\n0\r\n10000\r\n");    // a type text of no picture

    // The order follows the file: type, rank and X of entry 1, then Z of entry 2, then the type of
    // entry 4. Entries 3 and 5 add nothing.
    EXPECT_EQ(messageLog.messages, (Messages{kFirstEntryMessage, kRankMessage, kCoordinateMessage,
                                             kCoordinateMessage, kTypesMessage}));
    // The markers use the corrected texts: entry 2's Z of "10" gives the top 9990, where the "-5"
    // in the file would have given 10005.
    expectLoaded({{"1", "0", "1", "10", "8200"},
                  {"1", "1", "1", "1500", "10"},
                  {"3", "1", "2", "01", "5e3"},
                  {"2", "1", "5", "100", "100"},
                  {"2.5", "1", "3", "0", "10000"}},
                 {{ObjectType::Player, 10, 1800},
                  {ObjectType::None, 1500, 9990}, // "1" keeps the new marker's picture
                  {ObjectType::Bunker, 1, 5000},
                  {ObjectType::Gunner, 100, 9900},
                  {ObjectType::Bunker, 0, 0}});
}

TEST_F(OpenCommandTest, LoadsAHundredEntries)
{
    // One hundred is the most that Open takes; a file with one more entry is refused further down.
    std::vector<FieldTexts> entries = {{"1", "1", "1", "0", "0"}};
    std::vector<ExpectedMarker> markers = {{ObjectType::Player, 0, 10000}};
    for (int i = 2; i <= 100; ++i) {
        const std::string at = std::to_string(i * 50);
        // Team 2 differs from the Player's, and the largest coordinate is 100 * 50 = 5000, so no
        // rule speaks for these entries. That leaves entry 1's message as the one expected.
        entries.push_back({i % 2 == 0 ? "2" : "3", "1", "2", at, at});
        markers.push_back({i % 2 == 0 ? ObjectType::Gunner : ObjectType::Bunker,
                           static_cast<float>(i * 50), static_cast<float>(10000 - i * 50)});
    }

    openFile(levelFileBytes(entries));

    EXPECT_EQ(messageLog.messages, Messages{kFirstEntryMessage});
    expectLoaded(entries, markers);
}

TEST(OpenCommand, ReadsTheSameLevelFromEveryUsualFormOfTheFile)
{
    // Each form must give the same ten texts. The UTF-8 mark must not end up in the first type,
    // and whatever stands on the separator line is passed over.
    const struct
    {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"as saved", kExampleFile},
        {"no line end after the last line", kExampleFile.substr(0, kExampleFile.size() - 2)},
        {"a blank line at the end", kExampleFile + "\r\n"},
        {"line feeds alone", "1\n1\n1\n1500\n8200\n\n2\n1\n2\n6000\n3000\n"},
        {"carriage returns alone", "1\r1\r1\r1500\r8200\r\r2\r1\r2\r6000\r3000"},
        {"a UTF-8 mark first", "\xEF\xBB\xBF" + kExampleFile},
        {"text on the separator line",
         "1\r\n1\r\n1\r\n1500\r\n8200\r\nGunner:\r\n2\r\n1\r\n2\r\n6000\r\n3000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each form gets its own level, because Open refuses a map that already holds entries.
        RecordingMessagePort messageLog;
        Level level(messageLog);
        ScriptedFileDialogPort dialogs(messageLog);
        TempFolder folder;
        writeBytes(folder / "level.txt", c.bytes);
        dialogs.answer(folder / "level.txt");

        openLevel(level, dialogs);

        EXPECT_EQ(messageLog.messages, Messages{kFirstEntryMessage});
        EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
        for (int entry = 1; entry <= 2; ++entry) {
            for (const Field field : kFieldsInFileOrder) {
                // Entries count from 1 and the vector from 0.
                EXPECT_EQ(level.field(entry, field), kExampleEntries[entry - 1][fieldIndex(field)]);
            }
        }
    }
}

// A file from elsewhere opens with the characters it was written with, and the next Save writes
// those same characters as UTF-8.
struct ForeignEncodingCase
{
    const char *name;
    // GoogleTest finds this through the argument's type and prints the name in place of the raw
    // bytes, which need not be readable text.
    friend void PrintTo(const ForeignEncodingCase &c, std::ostream *os) { *os << c.name; }
    std::string bytes;
};

// The fixture is already a test class, so it takes the parameter through WithParamInterface;
// TestWithParam would bring in a second Test base.
class OpenReadsAFileOfAnotherEncoding : public OpenCommandTest,
                                        public ::testing::WithParamInterface<ForeignEncodingCase>
{
};

// The example level with a team of each entry outside ASCII, as UTF-8.
const std::string kNonAsciiFile = "1\r\n1\r\nJos\xC3\xA9\r\n1500\r\n8200\r\n\r\n"
                                  "2\r\n1\r\n\xC3\x89quipe\r\n6000\r\n3000\r\n";
// The same characters as kNonAsciiFile, in 16-bit units, so that one text serves both byte orders.
// A change to one constant has to be made in the other.
const std::u16string kNonAsciiText = u"1\r\n1\r\nJos\u00E9\r\n1500\r\n8200\r\n\r\n"
                                     u"2\r\n1\r\n\u00C9quipe\r\n6000\r\n3000\r\n";

TEST_P(OpenReadsAFileOfAnotherEncoding, AsItsCharactersAndSaveWritesThemAsUtf8)
{
    openFile(GetParam().bytes);

    EXPECT_EQ(messageLog.messages, Messages{kFirstEntryMessage});
    // Fields hold UTF-8 whatever the file held: the Latin-1 byte E9 and the UTF-16 unit 00E9 both
    // arrive as C3 A9.
    EXPECT_EQ(level.field(1, Field::Team), "Jos\xC3\xA9");
    EXPECT_EQ(level.field(2, Field::Team), "\xC3\x89quipe");
    const std::string saved = folder / "saved.txt";
    dialogs.answer(saved);
    saveLevel(level, dialogs);
    // Compared byte by byte, so the saved file may not keep the old encoding or begin with a byte
    // order mark.
    EXPECT_EQ(readBytes(saved), kNonAsciiFile);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenReadsAFileOfAnotherEncoding,
    ::testing::Values(ForeignEncodingCase{"Utf8", kNonAsciiFile},
                      ForeignEncodingCase{"Latin1", "1\r\n1\r\nJos\xE9\r\n1500\r\n8200\r\n\r\n"
                                                    "2\r\n1\r\n\xC9quipe\r\n6000\r\n3000\r\n"},
                      // One byte that is not UTF-8 leaves the UTF-8 text beside it as it is.
                      ForeignEncodingCase{"Utf8WithOneLatin1Byte",
                                          "1\r\n1\r\nJos\xC3\xA9\r\n1500\r\n8200\r\n\r\n"
                                          "2\r\n1\r\n\xC9quipe\r\n6000\r\n3000\r\n"},
                      ForeignEncodingCase{"Utf16LittleEndian",
                                          utf16Bytes(kNonAsciiText, Utf16ByteOrder::LittleEndian)},
                      ForeignEncodingCase{"Utf16BigEndian",
                                          utf16Bytes(kNonAsciiText, Utf16ByteOrder::BigEndian)}),
    caseName<ForeignEncodingCase>);

TEST_F(OpenCommandTest, CancellingTheDialogChangesNothing)
{
    // An empty path is how the dialog reports a cancel.
    dialogs.answer("");
    LevelChangeCounter changes(level);

    openLevel(level, dialogs);

    expectOneOpenDialogFirst();
    EXPECT_TRUE(messageLog.messages.empty());
    EXPECT_EQ(changes.changes, 0);
}

// --- Maps that Open refuses ------------------------------------------------------------------

struct NonEmptyMapCase
{
    const char *name;
    friend void PrintTo(const NonEmptyMapCase &c, std::ostream *os) { *os << c.name; }
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*build)(Level &level);
};

class OpenRefusesANonEmptyMap : public OpenCommandTest,
                                public ::testing::WithParamInterface<NonEmptyMapCase>
{
};

TEST_P(OpenRefusesANonEmptyMap, WithNoDialogAndNoChange)
{
    GetParam().build(level);
    // Drops any messages from building the map, so that the refusal is the one message left.
    messageLog.take();
    // Created after the build, so it counts changes from openLevel alone.
    LevelChangeCounter changes(level);

    openLevel(level, dialogs);

    EXPECT_EQ(messageLog.messages, Messages{kMapNotEmpty});
    // The map is checked before the user is asked for a file. No answer is queued either, so a
    // dialog would fail the test by itself.
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_EQ(changes.changes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, OpenRefusesANonEmptyMap,
    ::testing::Values(NonEmptyMapCase{"PlayerPlaced",
                                      [](Level &level) {
                                          mapMouseUp(level, MouseButton::Left, 100, 100);
                                      }},
                      NonEmptyMapCase{"EnemiesButNoPlayer",
                                      [](Level &level) {
                                          // Without a Player the map still counts as not empty, so
                                          // the check cannot rest on the Player alone.
                                          level.selectOption(ObjectType::Gunner);
                                          mapMouseUp(level, MouseButton::Left, 100, 100);
                                      }}),
    caseName<NonEmptyMapCase>);

// --- Files that Open refuses -----------------------------------------------------------------

struct UnusableFileCase
{
    const char *name;
    friend void PrintTo(const UnusableFileCase &c, std::ostream *os) { *os << c.name; }
    // Makes the unusable file inside the test's folder and returns its path. For the missing file
    // it makes nothing.
    std::string (*prepare)(const TempFolder &folder); // returns the path
    // Part of the reason that must follow the fixed start of the message, which names the path.
    const char *why;
};

std::string fileHolding(const TempFolder &folder, const std::string &bytes)
{
    const std::string path = folder / "level.txt";
    writeBytes(path, bytes);
    return path;
}

class OpenRefusesAFile : public OpenCommandTest,
                         public ::testing::WithParamInterface<UnusableFileCase>
{
};

TEST_P(OpenRefusesAFile, WithAMessageBeforeAnythingIsCreated)
{
    const std::string path = GetParam().prepare(folder);
    dialogs.answer(path);
    // Open descriptors are counted before and after, so a refusal that returns without closing the
    // file is noticed.
    const int filesOpenBefore = openFileCount();
    LevelChangeCounter changes(level);

    openLevel(level, dialogs);

    expectOneOpenDialogFirst();
    ASSERT_EQ(messageLog.messages.size(), 1U);
    EXPECT_THAT(messageLog.messages[0],
                StartsWith("The level file \"" + path + "\" cannot be opened: "));
    EXPECT_THAT(messageLog.messages[0], HasSubstr(GetParam().why));
    // No change at all, not even to the entry count, which a good load sets before it creates an
    // entry. The file must therefore be judged in full first.
    EXPECT_EQ(changes.changes, 0);
    EXPECT_EQ(openFileCount(), filesOpenBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefusesAFile,
    ::testing::Values(
        UnusableFileCase{"Missing", [](const TempFolder &folder) { return folder / "missing.txt"; },
                         "No such file or directory"},
        UnusableFileCase{"Folder",
                         [](const TempFolder &folder) {
                             // A folder with the name of a level file: the path exists, yet it
                             // holds no texts to read.
                             std::filesystem::create_directory(folder / "level.txt");
                             return folder / "level.txt";
                         },
                         "directory"},
        UnusableFileCase{"Empty", [](const TempFolder &folder) { return fileHolding(folder, ""); },
                         "it is empty"},
        UnusableFileCase{
            "OnlyBlankLines",
            [](const TempFolder &folder) { return fileHolding(folder, "\r\n\r\n\r\n"); },
            "it is empty"},
        UnusableFileCase{"LastLineMissing",
                         [](const TempFolder &folder) {
                             // Cuts the six bytes of "3000" and its line end. Five texts, the
                             // separator and four texts are left, ten items in all.
                             return fileHolding(folder,
                                                kExampleFile.substr(0, kExampleFile.size() - 6));
                         },
                         "its 10 items"},
        UnusableFileCase{"CommaInALine",
                         [](const TempFolder &folder) {
                             // The comma splits "1,500" in two, so eleven items become twelve,
                             // which fits no number of entries.
                             return fileHolding(folder, "1\r\n1\r\n1\r\n1,500\r\n8200\r\n\r\n"
                                                        "2\r\n1\r\n2\r\n6000\r\n3000\r\n");
                         },
                         "its 12 items"},
        // The comma at the very end ends the last item: ten items, not an entry 2 with an empty
        // Z Pos.
        UnusableFileCase{"CommaAtTheEnd",
                         [](const TempFolder &folder) {
                             return fileHolding(folder, "1,1,1,1500,8200,,2,1,2,6000,");
                         },
                         "its 10 items"},
        UnusableFileCase{"HundredAndOneEntries",
                         [](const TempFolder &folder) {
                             // 101 entries of five texts with 100 separators between them give 505
                             // + 100 = 605 items. That is a whole number of entries, so it is the
                             // limit of 100 that refuses the file.
                             return fileHolding(folder,
                                                levelFileBytes(std::vector<FieldTexts>(
                                                    101, FieldTexts{"2", "1", "2", "10", "10"})));
                         },
                         "it holds 605 items"},
        UnusableFileCase{"LargerThanAnyLevel",
                         [](const TempFolder &folder) {
                             const std::string path = fileHolding(folder, "1\r\n");
                             // Grows the file to one byte over the limit without writing a
                             // megabyte of text.
                             std::filesystem::resize_file(path, 1024 * 1024 + 1);
                             return path;
                         },
                         "larger than 1 MiB"}),
    caseName<UnusableFileCase>);

// Files that are no regular file: a named pipe would block a reader for ever, a device such as
// /dev/zero would read without end. Each is refused at once.
struct NonRegularFileCase
{
    const char *name;
    friend void PrintTo(const NonRegularFileCase &c, std::ostream *os) { *os << c.name; }
    // Returns the path, or "" with the reason when the node cannot be made here.
    std::string (*prepare)(const TempFolder &folder, std::string &skipReason);
};

class OpenRefusesANonRegularFile : public OpenCommandTest,
                                   public ::testing::WithParamInterface<NonRegularFileCase>
{
};

TEST_P(OpenRefusesANonRegularFile, AtOnceWithItsMessage)
{
    std::string skipReason;
    const std::string path = GetParam().prepare(folder, skipReason);
    // Leaves before the dialog is scripted, so a machine that cannot make the node skips the case
    // and does not fail it.
    if (path.empty()) {
        GTEST_SKIP() << skipReason;
    }
    dialogs.answer(path);
    const int filesOpenBefore = openFileCount();
    LevelChangeCounter changes(level);

    {
        // Lives for the openLevel call alone, so the checks that follow are outside its reach.
        const HangGuard guard;
        openLevel(level, dialogs);
    }

    expectOneOpenDialogFirst();
    // The whole message is compared, so each kind of node must be refused for what it is and not
    // for a read that failed or came back empty.
    EXPECT_EQ(messageLog.messages, Messages{"The level file \"" + path +
                                            "\" cannot be opened: it is not a regular file."});
    EXPECT_EQ(changes.changes, 0);
    EXPECT_EQ(openFileCount(), filesOpenBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefusesANonRegularFile,
    ::testing::Values(NonRegularFileCase{"NamedPipe",
                                         [](const TempFolder &folder, std::string &) {
                                             const std::string path = folder / "f.txt";
                                             // Nobody opens the other end, so an ordinary blocking
                                             // open for reading would wait here without end.
                                             EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
                                             return path;
                                         }},
                      NonRegularFileCase{"NullDevice",
                                         [](const TempFolder &, std::string &) {
                                             // Reading this device gives no bytes, so a check on
                                             // contents alone would call the file empty.
                                             return std::string("/dev/null");
                                         }},
                      // With the numbers of /dev/zero, in the test's own folder.
                      NonRegularFileCase{"CharacterDevice",
                                         [](const TempFolder &folder, std::string &skipReason) {
                                             const std::string path = folder / "zero.txt";
                                             if (mknod(path.c_str(), S_IFCHR | 0666,
                                                       makedev(1, 5)) != 0) {
                                                 // errno is turned into text at once, before another
                                                 // call can change it.
                                                 skipReason = "cannot make a device node here: " +
                                                              std::string(std::strerror(errno));
                                                 return std::string();
                                             }
                                             return path;
                                         }}),
    caseName<NonRegularFileCase>);

} // namespace
} // namespace grhw::testing
