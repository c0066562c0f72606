#include "support/sample_level.h"
#include "support/utf16_bytes.h"

#include "files/level_file_reader.h"
#include "files/level_file_storage.h"
#include "files/level_file_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace grhw {
namespace {

using testing::twoEntriesOfFileSize;
using testing::utf16Bytes;

using Items = std::vector<std::string>;
using Entries = std::vector<FieldTexts>;

// What Open would build from the bytes: entry i from items 6(i-1)+1 .. 6(i-1)+5.
std::optional<Entries> entriesOf(const std::string &bytes)
{
    const Items items = readLevelItems(bytes);
    const ItemCount count = countEntries(items);
    if (count.problem) {
        return std::nullopt;
    }
    Entries entries(static_cast<std::size_t>(count.entries));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t f = 0; f < 5; ++f) {
            entries[i][f] = items[6 * i + f];
        }
    }
    return entries;
}

TEST(LevelFileWriter, WritesTheExampleLevelByteForByte)
{
    const Entries level = {{"1", "1", "1", "1500", "8200"}, {"2", "1", "2", "6000", "3000"}};
    EXPECT_EQ(levelFileBytes(level),
              "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n1\r\n2\r\n6000\r\n3000\r\n");
}

TEST(LevelFileWriter, WritesEveryTextAsItStandsWithEmptyFieldsAsEmptyLines)
{
    const Entries level = {
        {"1", "", " 2", "Text5", "é"}, {"", "", "", "", ""}, {"3", "a,b", "x", "0", ""}};
    EXPECT_EQ(levelFileBytes(level), "1\r\n\r\n 2\r\nText5\r\n\xC3\xA9\r\n"
                                     "\r\n"
                                     "\r\n\r\n\r\n\r\n\r\n"
                                     "\r\n"
                                     "3\r\na,b\r\nx\r\n0\r\n\r\n");
    EXPECT_EQ(levelFileBytes(std::vector<FieldTexts>{}), "");
}

// Texts that a careless reader or writer would change: blanks at either end, quotes inside,
// characters outside ASCII, number-like texts, control characters.
const std::string kAwkwardTexts[] = {
    "",
    " ",
    "  lead",
    "trail  ",
    " both ",
    "\t",
    "a\tb",
    "a\"b",
    "b\"",
    "a\"\"",
    "'single'",
    "Text1",
    "-0",
    "1e4",
    "&H10",
    "01",
    ";",
    "\\",
    "\x7F",
    "\x01",
    "\xC3\xA9",
    "\xC3\xBF",
    "\xC2\xA0",
    "\xE6\x97\xA5\xE6\x9C\xAC",
    "\xF0\x9F\x98\x80",
    "x\xEF\xBB\xBF",
    "\xEF\xBB\xBF",
    std::string(300, 'z'),
};

TEST(LevelFileRoundTrip, EveryTextTheCheckLetsThroughComesBackUnchanged)
{
    for (const std::string &text : kAwkwardTexts) {
        // The text in every field of a middle entry, and alone as the very last field.
        const Entries level = {{"1", "1", "1", "10", "10"},
                               {text, text, text, text, text},
                               {"2", "1", "2", "10", text}};
        ASSERT_EQ(findUnreadableText(level), std::nullopt) << "text '" << text << "'";
        EXPECT_EQ(entriesOf(levelFileBytes(level)), level) << "text '" << text << "'";
    }
}

TEST(LevelFileRoundTrip, LevelsOfEmptyEntriesAndOfTheMostEntriesComeBack)
{
    const Entries empties(3, FieldTexts{});
    EXPECT_EQ(entriesOf(levelFileBytes(empties)), empties);

    Entries largest;
    for (int i = 1; i <= 100; ++i) {
        largest.push_back({"2", std::to_string(i), "2", std::to_string(i * 100), ""});
    }
    EXPECT_EQ(entriesOf(levelFileBytes(largest)), largest);
}

TEST(UnreadableTextCheck, NamesTheFirstTextThatWouldComeBackChanged)
{
    const struct
    {
        std::string text;
        UnreadableReason reason;
    } cases[] = {
        {"1,000", UnreadableReason::Comma},
        {",", UnreadableReason::Comma},
        {"\"quoted\"", UnreadableReason::LeadingQuote},
        {"\"a,b\" ", UnreadableReason::Comma},
        {"\"a\"b", UnreadableReason::LeadingQuote},
        {"two\r\nlines", UnreadableReason::LineBreak},
        {"a\n", UnreadableReason::LineBreak},
        {"\rb", UnreadableReason::LineBreak},
        {"\xE9", UnreadableReason::NotUtf8},         // Latin-1, not UTF-8
        {"\xC3", UnreadableReason::NotUtf8},         // cut off
        {"\xC0\xAF", UnreadableReason::NotUtf8},     // overlong
        {"\xED\xA0\x80", UnreadableReason::NotUtf8}, // surrogate
    };
    for (const auto &c : cases) {
        const Entries level = {{"1", "1", "1", "10", "10"},
                               {"2", "1", "2", "10", "10"},
                               {"2", "1", "2", c.text, c.text}};
        const std::optional<UnreadableText> found = findUnreadableText(level);
        ASSERT_TRUE(found.has_value()) << "text '" << c.text << "'";
        EXPECT_EQ(found->entry, 3);
        EXPECT_EQ(found->field, Field::XPos) << "the first of the two in file order";
        EXPECT_EQ(found->reason, c.reason) << "text '" << c.text << "'";
        EXPECT_NE(entriesOf(levelFileBytes(level)), level)
            << "text '" << c.text << "' would read back, so refusing it is needless";
    }
}

TEST(UnreadableTextCheck, RefusesEveryLeadingQuoteAsTheGameRunsItOnToTheNextQuote)
{
    // This reader takes a quote with no partner on its line as it stands, but the game would run
    // the item on over the line end and misread the rest of the level.
    for (const std::string text : {"\"", "\"unpaired", "\"7 ", "\"\""}) {
        const Entries level = {{"1", "1", "1", "10", "10"}, {"2", "1", text, "10", "10"}};
        const std::optional<UnreadableText> found = findUnreadableText(level);
        ASSERT_TRUE(found.has_value()) << "text '" << text << "'";
        EXPECT_EQ(found->entry, 2);
        EXPECT_EQ(found->field, Field::Team);
        EXPECT_EQ(found->reason, UnreadableReason::LeadingQuote);
    }
    const Entries quoteInside = {{"1", "1", "1", "10", "10"}, {"2", "1", "a\"", " \"", "10"}};
    EXPECT_EQ(findUnreadableText(quoteInside), std::nullopt);
}

TEST(UnreadableTextCheck, RefusesALevelLargerThanOpenReadsNamingItsLongestText)
{
    const Entries largest = twoEntriesOfFileSize(kMaxLevelFileBytes);
    ASSERT_EQ(levelFileSize(largest), levelFileBytes(largest).size());
    EXPECT_EQ(findUnreadableText(largest), std::nullopt);

    Entries tooLarge = twoEntriesOfFileSize(kMaxLevelFileBytes + 1);
    tooLarge[0][fieldIndex(Field::Rank)] = "a,b"; // a text that would not read back comes first
    std::optional<UnreadableText> found = findUnreadableText(tooLarge);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->reason, UnreadableReason::Comma);

    tooLarge[0][fieldIndex(Field::Rank)] = "1";
    found = findUnreadableText(tooLarge);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->entry, 2);
    EXPECT_EQ(found->field, Field::Team);
    EXPECT_EQ(found->reason, UnreadableReason::FileTooLarge);
}

TEST(UnreadableTextCheck, AByteOrderMarkMattersOnlyAtTheStartOfTheFile)
{
    const std::string mark = "\xEF\xBB\xBF";
    const Entries atStart = {{mark + "1", "1", "1", "10", "10"}, {"2", "1", "2", "10", "10"}};
    const std::optional<UnreadableText> found = findUnreadableText(atStart);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->entry, 1);
    EXPECT_EQ(found->field, Field::Type);
    EXPECT_EQ(found->reason, UnreadableReason::LeadingByteOrderMark);

    const Entries later = {{"1", mark + "1", "1", "10", "10"}, {mark, "1", "2", "10", "10"}};
    EXPECT_EQ(findUnreadableText(later), std::nullopt);
}

struct ItemCase
{
    std::string bytes;
    Items items;
};

void expectItems(const std::vector<ItemCase> &cases)
{
    for (const ItemCase &c : cases) {
        EXPECT_EQ(readLevelItems(c.bytes), c.items) << "bytes '" << c.bytes << "'";
    }
}

TEST(LevelFileReader, AnItemEndsAtALineEndOrAComma)
{
    expectItems({
        {"", {}},
        {"1", {"1"}},
        {"1\r\n", {"1"}},
        {"1\r\n2", {"1", "2"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"1\r\n\r\n2\r\n", {"1", "", "2"}},
        {"1,2\r\n", {"1", "2"}},
        {"1,\r\n2", {"1", "", "2"}},
        {",\r\n", {"", ""}},
        {" a \r\n\t\r\n", {" a ", "\t"}}, // blanks are kept at both ends
        // A comma at the very end of the file ends the last item, as a line end does.
        {"1,", {"1"}},
        {",", {""}},
        {"1,,", {"1", ""}},
        {"\"a,b\",", {"a,b"}},
        {"1,\n", {"1", ""}},
        {"1,1,1,1500,8200,,2,1,2,6000,",
         {"1", "1", "1", "1500", "8200", "", "2", "1", "2", "6000"}},
    });
}

TEST(LevelFileReader, GivesTheLineEachItemStandsOn)
{
    const struct
    {
        std::string bytes;
        std::vector<int> lines;
    } cases[] = {
        {"", {}},
        {"1\r\n2\r\n\r\n3", {1, 2, 3, 4}},
        {"1,2\n3,,4\r5", {1, 1, 2, 2, 2, 3}},
        {"\"a,b\",c\r\n\"d\r\ne\"", {1, 1, 2, 3}}, // a quote never spans lines
        {"\xEF\xBB\xBF"
         "1\n\xC3\xA9\n",
         {1, 2}}, // neither the mark nor a character of two bytes moves them
        {"1\n\r2", {1, 2, 3}},
        {"1,\n2,", {1, 1, 2}}, // a last comma starts no item
        {utf16Bytes(u"1\r\n2,3\r\n", Utf16ByteOrder::BigEndian), {1, 2, 2}},
    };
    for (const auto &c : cases) {
        const LevelItems read = readLevelItemsWithLines(c.bytes);
        EXPECT_EQ(read.lines, c.lines) << c.bytes;
        EXPECT_EQ(read.items, readLevelItems(c.bytes)) << c.bytes;
        EXPECT_FALSE(read.readAsLatin1) << c.bytes;
    }
    const LevelItems latin1 = readLevelItemsWithLines("1\n\xC3\xA9\xE9\n2");
    EXPECT_TRUE(latin1.readAsLatin1);
    EXPECT_EQ(latin1.lines, (std::vector<int>{1, 2, 3}));
}

TEST(LevelFileReader, ALoneLineFeedOrCarriageReturnEndsALineToo)
{
    expectItems({
        {"1\n2\n", {"1", "2"}},
        {"1\n\n2", {"1", "", "2"}},
        {"1\r2\r", {"1", "2"}},
        {"1\n\r2", {"1", "", "2"}}, // LF then CR are two line ends
        {"1\r\n\n2", {"1", "", "2"}},
    });
}

TEST(LevelFileReader, ALeadingQuoteOpensAQuotedItemOnItsLine)
{
    expectItems({
        {"\"a,b\"\r\n2", {"a,b", "2"}},
        {"\"\"\r\n", {""}},
        {"\" a \",b", {" a ", "b"}},
        // Text after the closing quote stays with the item, as written.
        {"\"a,b\"c d\r\n", {"a,bc d"}},
        {"\"a\"b,c", {"ab", "c"}},
        {"\"a\"\"b\"", {"a\"b\""}},
        // Only a quote at the very start opens one.
        {"a\"b,c\"", {"a\"b", "c\""}},
        {" \"a,b\"", {" \"a", "b\""}},
        {"1,\"2,3\",4", {"1", "2,3", "4"}},
    });
}

TEST(LevelFileReader, AQuoteWithNoPartnerOnItsLineIsAnOrdinaryCharacter)
{
    // A quoted item never runs over a line end, so a stray quote keeps every later line in place.
    expectItems({
        {"\"abc\r\n2", {"\"abc", "2"}},
        {"\"a,b\r\nc\"\r\n", {"\"a", "b", "c\""}},
        {"\"", {"\""}},
        {"\"a\nb\"", {"\"a", "b\""}},
    });
}

TEST(LevelFileReader, DecodesEachUtf8SequenceAsUtf8AndEveryOtherByteAsLatin1)
{
    expectItems({
        {"\xC3\xA9\r\n\xE6\x97\xA5\xF0\x9F\x98\x80", {"\xC3\xA9", "\xE6\x97\xA5\xF0\x9F\x98\x80"}},
        {"\xE9\r\n", {"\xC3\xA9"}},                     // e acute in Latin-1
        {"\x80\xFF", {"\xC2\x80\xC3\xBF"}},             // every byte is a Latin-1 character
        {"a\xC3", {"a\xC3\x83"}},                       // a UTF-8 sequence cut off
        {"\xC0\xAF", {"\xC3\x80\xC2\xAF"}},             // overlong
        {"\xED\xA0\x80", {"\xC3\xAD\xC2\xA0\xC2\x80"}}, // surrogate
        {"\xF4\x90\x80\x80", {"\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"}}, // above U+10FFFF
        // A stray byte changes no sequence beside it, in its item or in another.
        {"Jos\xC3\xA9\r\n\xE9", {"Jos\xC3\xA9", "\xC3\xA9"}},
        {"Jos\xC3\xA9 \xE9t\xE9", {"Jos\xC3\xA9 \xC3\xA9t\xC3\xA9"}},
        {"\xC3\xC3\xA9", {"\xC3\x83\xC3\xA9"}}, // a cut-off lead, then a whole one
        {"\xE6\x97\xF0\x9F\x98\x80", {"\xC3\xA6\xC2\x97\xF0\x9F\x98\x80"}},
        // The mark some editors put before UTF-8 text is not part of the first item.
        {"\xEF\xBB\xBF"
         "1\r\n2",
         {"1", "2"}},
        {"\xEF\xBB\xBF", {}},
        {"1\r\n\xEF\xBB\xBF", {"1", "\xEF\xBB\xBF"}},
    });
}

// The example level as a Windows editor saves it as "Unicode", with an e acute and a character
// beyond the first 65536 in its texts.
const std::u16string kUtf16Level = u"1\r\n1\r\n\u00C9quipe\r\n1500\r\n8200\r\n\r\n"
                                   u"2\r\n1\r\n\U0001F600\r\n6000\r\n3000\r\n";
const Items kUtf16LevelItems = {"1", "1", "\xC3\x89quipe",    "1500", "8200", "",
                                "2", "1", "\xF0\x9F\x98\x80", "6000", "3000"};

TEST(LevelFileReader, ReadsAFileThatStartsWithAUtf16MarkAsUtf16)
{
    const std::string replacement = "\xEF\xBF\xBD";
    for (const Utf16ByteOrder order : {Utf16ByteOrder::LittleEndian, Utf16ByteOrder::BigEndian}) {
        SCOPED_TRACE(order == Utf16ByteOrder::LittleEndian ? "little-endian" : "big-endian");
        EXPECT_EQ(readLevelItems(utf16Bytes(kUtf16Level, order)), kUtf16LevelItems);
        expectItems({
            {utf16Bytes(u"", order), {}},
            {utf16Bytes(u"a,\"b,c\"\n\u00E9,", order), {"a", "b,c", "\xC3\xA9"}},
            // What is not UTF-16 comes out as the replacement character, as editors show it.
            {utf16Bytes(u"a\xD800z", order), {"a" + replacement + "z"}},
            {utf16Bytes(u"\xDC00\xD800", order), {replacement + replacement}},
            {utf16Bytes(u"ab", order) + "c", {"ab" + replacement}},
        });
    }
}

Items numberedItems(std::size_t count)
{
    Items items;
    for (std::size_t i = 1; i <= count; ++i) {
        items.push_back(i % 6 == 0 ? "" : std::to_string(i));
    }
    return items;
}

Items with(Items items, const Items &more)
{
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

TEST(LevelFileItemCount, GivesTheWholeEntriesOrSaysWhatIsWrong)
{
    const struct
    {
        const char *what;
        Items items;
        std::size_t used;
        int entries;
        std::optional<ItemCountProblem> problem;
    } cases[] = {
        {"one entry", numberedItems(5), 5, 1, std::nullopt},
        {"two entries", numberedItems(11), 11, 2, std::nullopt},
        {"a blank line at the end", with(numberedItems(11), {""}), 11, 2, std::nullopt},
        {"blank lines at the end", with(numberedItems(11), {"", "", ""}), 11, 2, std::nullopt},
        {"an empty last field stays", with(numberedItems(10), {""}), 11, 2, std::nullopt},
        {"an empty last field and a blank line", with(numberedItems(10), {"", ""}), 11, 2,
         std::nullopt},
        {"an empty last entry stays", with(numberedItems(6), {"", "", "", "", ""}), 11, 2,
         std::nullopt},
        {"text on a separator line", with(numberedItems(5), {"junk", "7", "8", "9", "10", "11"}),
         11, 2, std::nullopt},
        {"only empty lines making an entry", Items(5), 5, 1, std::nullopt},
        {"100 entries", numberedItems(599), 599, 100, std::nullopt},
        {"100 entries and a blank line", numberedItems(600), 599, 100, std::nullopt},
        {"100 entries and two blank lines", with(numberedItems(599), {"", ""}), 599, 100,
         std::nullopt},
        {"101 entries", numberedItems(605), 605, 0, ItemCountProblem::TooManyItems},
        {"no items", {}, 0, 0, ItemCountProblem::Empty},
        {"one blank line", Items(1), 0, 0, ItemCountProblem::Empty},
        {"four blank lines", Items(4), 0, 0, ItemCountProblem::Empty},
        {"a line missing", numberedItems(10), 0, 0, ItemCountProblem::NotWholeEntries},
        {"an empty line missing its neighbour", with(numberedItems(9), {""}), 0, 0,
         ItemCountProblem::NotWholeEntries},
        {"a line too many", with(numberedItems(11), {"12"}), 0, 0,
         ItemCountProblem::NotWholeEntries},
        {"a comma splitting a line",
         readLevelItems("1\r\n1\r\n1\r\n1,500\r\n8200\r\n\r\n"
                        "2\r\n1\r\n2\r\n6000\r\n3000\r\n"),
         0, 0, ItemCountProblem::NotWholeEntries},
    };
    for (const auto &c : cases) {
        const ItemCount count = countEntries(c.items);
        EXPECT_EQ(count.problem, c.problem) << c.what;
        EXPECT_EQ(count.entries, c.entries) << c.what;
        if (c.problem != ItemCountProblem::NotWholeEntries &&
            c.problem != ItemCountProblem::Empty) {
            EXPECT_EQ(count.used, c.used) << c.what;
        }
    }
}

} // namespace
} // namespace grhw
