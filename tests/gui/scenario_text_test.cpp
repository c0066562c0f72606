// The scenario runner's texts: decoding a script's TEXT, the transcript's quoting, and the
// comparison with its wildcard and its diff; and the script errors of what a person cannot do.

#include "scenario/scenario_runner.h"
#include "scenario/scenario_script.h"
#include "scenario/scenario_text.h"
#include "scenario/transcript_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grhw::scenario {
namespace {

// Checks the text functions around a scenario, then the runner's script errors. `parseScript`
// splits a script into numbered commands and expected lines, and its result is what
// `ScenarioRunner::run` takes; `lineMatches` and `unifiedDiff` compare expected lines with actual
// ones. The tests share no state, and most run a table of cases, naming the case when one fails.
TEST(ScenarioText, DecodesEscapesAndKeepsEverythingElse)
{
    struct Case
    {
        std::string text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {R"(a\r\n\t\\\"b)", "a\r\n\t\\\"b"},
        {R"(\x41\xe9\x00)", std::string("A\xE9\0", 3)},
        {R"(\q \x4 \xZZ trailing\)", R"(\q \x4 \xZZ trailing\)"},
        {" two  spaces ", " two  spaces "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(decodeText(c.text), c.bytes) << c.text;
    }
}

TEST(ScenarioText, QuotesTranscriptTextsAndFileContentDifferently)
{
    const std::string text = "\"a\\b\"\r\x7F\xC3\xA9";
    // The quoted form adds outer quotes and writes the carriage return as \x0D, but leaves the 7F
    // byte and the UTF-8 letter as they are.
    EXPECT_EQ(quotedText(text), "\"\\\"a\\\\b\\\"\\x0D\x7F\xC3\xA9\"");
    // File content gets no outer quotes, has \r for the carriage return, and shows 7F and each
    // byte of the letter in hex.
    EXPECT_EQ(escapedFileContent(text), "\\\"a\\\\b\\\"\\r\\x7F\\xC3\\xA9");
}

TEST(ScenarioScript, SplitsCommandsFromExpectedLines)
{
    const Script script =
        parseScript("# note\r\nclick 1 2\r\n\n> message \"x\"\ntype CType 1 a \n>x");
    ASSERT_EQ(script.commands.size(), 3U);
    // Comment lines count, so the click after "# note" has number 2.
    EXPECT_EQ(script.commands[0].number, 2);
    // The space at the end stays, as it may be part of the text to type.
    EXPECT_EQ(script.commands[1].text, "type CType 1 a ");
    EXPECT_EQ(script.commands[2].text, ">x"); // not an expected line: no space after ">"
    EXPECT_EQ(script.expected, std::vector<std::string>{"message \"x\""});
}

TEST(TranscriptDiff, WildcardMatchesAnyRunOfCharacters)
{
    struct Case
    {
        const char *expected;
        const char *actual;
        bool matches;
    };
    // The wildcard also matches nothing at all, but the pattern must cover the whole line:
    // "a{*}bc" fails on "abcx" because of the final x.
    const std::vector<Case> cases = {
        {"message \"{*}\"", "message \"anything\"", true},
        {"message \"{*}\"", "message \"\"", true},
        {"a{*}b{*}c", "a-b-b-c", true},
        {"a{*}bc", "abcx", false},
        {"{*}x{*}", "y", false},
        {"exact", "exact ", false},
        {"ab{*}ba", "aba", false}, // the prefix and the suffix may not share a character
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lineMatches(c.expected, c.actual), c.matches) << c.expected << " / " << c.actual;
    }
}

TEST(TranscriptDiff, UnifiedDiffShowsChangesWithContextInHunks)
{
    const std::vector<std::string> expected = {"1", "2", "3",  "4",  "5",  "6", "7",
                                               "8", "9", "10", "11", "12", "13"};
    std::vector<std::string> actual = expected;
    actual[1] = "two";                 // a change near the start
    actual.erase(actual.begin() + 11); // "12" missing, far from the first change
    actual.push_back("extra");
    // Nine unchanged lines, 3 to 11, lie between the changes, more than the three of context each
    // side needs, so there are two hunks. The second starts at 12 - 3 = 9 and has five lines on
    // either side, as "extra" makes up for the missing "12".
    EXPECT_EQ(unifiedDiff(expected, actual), "--- expected\n+++ actual\n"
                                             "@@ -1,5 +1,5 @@\n"
                                             " 1\n-2\n+two\n 3\n 4\n 5\n"
                                             "@@ -9,5 +9,5 @@\n"
                                             " 9\n 10\n 11\n-12\n 13\n+extra\n");
    EXPECT_EQ(unifiedDiff(expected, expected), "");
    // An empty side is written as 0,0, and a count of one is left out.
    EXPECT_EQ(unifiedDiff({}, {"only"}), "--- expected\n+++ actual\n@@ -0,0 +1 @@\n+only\n");
}

TEST(ScenarioRunner, RefusesSelectionGesturesAPersonCannotMake)
{
    // The Player at 1500, 2000, a gunner at 3000, 4500: each 615 x 645.
    const std::string placed = "click 1500 2000\nclick 3000 4500\n";
    // The first two boxes start on a marker, which takes the press itself; the third starts
    // outside the view. The rest are malformed commands.
    const struct
    {
        const char *command;
        const char *why;
    } cases[] = {
        {"box 3100 4600 5000 5000", "marker 2 takes the press at 3100, 4600"},
        {"box 1500 2000 100 100 ctrl", "marker 1 takes the press at 1500, 2000"},
        {"box -500 100 5000 5000", "lies outside the part of the map the view shows"},
        {"box 100 100 5000", "missing Y2"},
        {"click 100 100 ctrl shift", "one button and one modifier at most"},
        {"click 100 100 left right", "unknown modifier \"right\""},
        {"marker 2 alt", "unknown modifier \"alt\""},
        {"selection 2", "unexpected \"2\" at the end"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // A new runner for each case, so that the two clicks place markers 1 and 2 every time.
        ScenarioRunner runner;
        try {
            runner.run(parseScript(placed + c.command + "\n"));
            ADD_FAILURE() << "no script error";
        } catch (const ScriptFailure &failure) {
            EXPECT_EQ(failure.line, 3);
            EXPECT_NE(failure.why.find(c.why), std::string::npos) << failure.why;
        }
    }
}

} // namespace
} // namespace grhw::scenario
