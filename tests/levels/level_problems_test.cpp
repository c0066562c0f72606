// The problems of a level, as the Problems list and grhw-level check both show them: a table of
// levels and the problems each gives, in the order the list shows them.

#include "levels/level_problems.h"

#include "model/level.h"
#include "model/placement.h"
#include "support/fake_ports.h"

#include <gtest/gtest.h>

namespace grhw::testing {
namespace {

// Flattens each problem to "severity: message" and keeps the order, so one comparison checks
// wording, severity and sorting together.
std::vector<std::string> lines(const std::vector<LevelProblem> &problems)
{
    std::vector<std::string> shown;
    for (const LevelProblem &problem : problems) {
        shown.push_back(std::string(severityWord(problem.severity)) + ": " + problem.message);
    }
    return shown;
}

FieldTexts entry(std::string type, std::string rank, std::string team, std::string x, std::string z)
{
    return {std::move(type), std::move(rank), std::move(team), std::move(x), std::move(z)};
}

// Markers made here differ in position alone, so how far one covers another follows from left and
// top.
Marker markerAt(float left, float top)
{
    return {ObjectType::Gunner, left, top, kMarkerWidth, kMarkerHeight, true, true};
}

TEST(LevelProblems, ATableOfLevelsAndWhatEachGives)
{
    const FieldTexts player = entry("1", "1", "1", "1500", "8000");
    const FieldTexts gunner = entry("2", "1", "2", "3000", "5500");
    // Each case stands alone. Cases about texts leave markers empty, so no marker can be reported
    // as hidden; the last case does the reverse, with texts that break no rule.
    const struct
    {
        const char *name;
        std::vector<FieldTexts> entries;
        std::vector<std::optional<Marker>> markers; // by entry number, 0 unused
        std::vector<std::string> expected;
    } cases[] = {
        {"a good level", {player, gunner}, {}, {}},
        {"an empty map", {}, {}, {}},
        {"the Player alone",
         {player},
         {},
         {"error: the level holds 1 entry; a level needs the Player and at least one more"}},
        {"rule findings and a refused text, errors before warnings",
         {player, entry("2", "0", "1", "12000", "a,b")},
         {},
         {"error: entry 2, Rank: \"0\": Only Support numbers great than 1. Well actual it just "
          "doesn't support 0 (because it causes the game to try and divide by zero) and to tell "
          "the truth I have not tried negatives",
          "error: entry 2, Team: \"1\": Enemy must be on different team form the Player. "
          "Otherwise you can't shot each other (\"1\" would become \"2\")",
          "error: entry 2, X Pos: \"12000\": Coordinates can only go between 0-->10000 "
          "(\"12000\" would become \"10\")",
          "error: entry 2, Z Pos: \"a,b\": Save refuses it: the text holds a comma, which would "
          "split it in two when the level is opened again"}},
        {"enemies on the Player's team 2, which the rule's correction cannot change",
         {entry("1", "1", "2", "1500", "8000"), gunner, entry("3", "1", "02", "100", "100")},
         {},
         {"error: entry 2, Team: \"2\": Enemy must be on different team form the Player. "
          "Otherwise you can't shot each other"}},
        {"characters that do not show as themselves",
         {player, entry("2", "1", "2", "\u202E0005", "5500\u200B\u200B"),
          entry("3\x1B[31m", "1", "2", "100", "100")},
         {},
         {"warning: entry 2, X Pos: \"\u202E0005\": holds a character that a text box does not "
          "show as itself: U+202E",
          "warning: entry 2, Z Pos: \"5500\u200B\u200B\": holds a character that a text box does "
          "not show as itself: U+200B",
          "warning: entry 3, Type: \"3\x1B[31m\": holds a character that a text box does not "
          "show as itself: U+001B"}},
        {"a marker covered by half its area or more by a later one",
         {player, gunner, gunner, gunner},
         {std::nullopt, markerAt(1000, 1000), markerAt(1000 + kMarkerWidth / 2, 1000),
          markerAt(5000, 5000), markerAt(5000 + kMarkerWidth / 2 + 1, 5000)},
         {"warning: Entry 1 is hidden under entry 2."}},
    };
    // In the case on team 2, entry 3 with "02" gives no finding beside the Player's "2", so teams
    // are compared as texts and not as numbers. In the marker case, entry 2 lies half a width from
    // entry 1 and covers half of it, which is enough to warn. Entry 4 lies one unit further from
    // entry 3, covers less than half, and gives nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(findLevelProblems(c.entries, c.markers, true)), c.expected);
    }
}

TEST(LevelProblems, GunnersWithoutThePlayerAreAnError)
{
    RecordingMessagePort messages;
    Level level(messages);
    // The first click would otherwise place the Player, as it does in the next test.
    level.userSelectsOption(ObjectType::Gunner);
    mapMouseUp(level, MouseButton::Left, 3000, 4500);
    // The missing Player must come first in the list; what may follow it is left open here.
    EXPECT_EQ(lines(findLevelProblems(level)).front(),
              "error: the Player is not on the map; a level needs the Player and at least one "
              "more");
}

TEST(LevelProblems, TheEditorsLevelIsCheckedAsItStands)
{
    RecordingMessagePort messages;
    Level level(messages);
    // An untouched map is not an error, although one with a single entry is.
    EXPECT_TRUE(findLevelProblems(level).empty()) << "nothing placed";
    mapMouseUp(level, MouseButton::Left, 1500, 2000);
    EXPECT_EQ(lines(findLevelProblems(level)),
              std::vector<std::string>{"error: the level holds 1 entry; a level needs the Player "
                                       "and at least one more"});
    // The second click places a marker 100 units right and 100 down of the first. Markers are 615
    // by 645, so it covers 515 by 545 of the Player, about 71 percent. The second entry also ends
    // the error about a level with one entry.
    mapMouseUp(level, MouseButton::Left, 1600, 2100);
    EXPECT_EQ(lines(findLevelProblems(level)),
              std::vector<std::string>{"warning: Entry 1 is hidden under entry 2."});
    // The field takes the comma, and the problem shows up in the list. Entry 1 is still hidden,
    // but errors stand before warnings, so the comma's error is the front line.
    level.setField(2, Field::Rank, "5,");
    EXPECT_EQ(lines(findLevelProblems(level)).front(),
              "error: entry 2, Rank: \"5,\": Save refuses it: the text holds a comma, which "
              "would split it in two when the level is opened again");
}

} // namespace
} // namespace grhw::testing
