/*
 * Checks the rules that run when the text of a level's field changes: the message shown, the text
 * put in its place and what happens to the entry's marker. Edits go through setField or the
 * fixture's typing helpers, and the messages gather in messageLog until take() hands them over and
 * empties it. Many cases therefore first set a known text and drop its messages, so that only the
 * edit under test is counted. The last tests ask editRuleFinding about a text without changing a
 * level, and then compare its answers with what the rules do on one.
 */
#include "level_fixture.h"

#include "model/edit_rules.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>

namespace grhw::testing {
namespace {

// Kept as strings so that they can be put straight into the expected Messages lists.
const std::string kFirst(messages::kFirstEntryMustBePlayer);
const std::string kOnly123(messages::kOnlyTypes123);
const std::string kOnlyFirst(messages::kOnlyFirstEntryIsPlayer);
const std::string kRank(messages::kRankZero);
const std::string kTeam(messages::kTeamOfPlayer);
const std::string kRange(messages::kCoordinateRange);

// --- Type --------------------------------------------------------------------------------------

TEST_F(LevelTest, PlayersTypeIsAlwaysOne)
{
    placeBareMarker(1, ObjectType::None);
    level.setField(1, Field::Type, "1"); // "Text1" replaced by "1", as placement does
    // The message appears even though "1" is the right text: for entry 1 a change of Type is
    // enough.
    EXPECT_EQ(messageLog.take(), Messages{kFirst});
    EXPECT_EQ(markerOf(1).picture, ObjectType::Player);

    const struct
    {
        const char *description;
        std::function<void()> edit;
    } edits[] = {
        {"typing 3 after the 1", [&] { type(1, Field::Type, "3"); }},
        {"clearing it", [&] { clear(1, Field::Type); }},
        {"replacing it by 2", [&] { replace(1, Field::Type, "2"); }},
        {"replacing it by 01", [&] { level.setField(1, Field::Type, "01"); }},
    };
    for (const auto &e : edits) {
        // A wrong picture is set first, so finding the Player's picture afterwards proves that the
        // rule set it again.
        level.setMarkerPicture(1, ObjectType::Bunker);
        e.edit();
        // Two messages: one for the wrong text and one for the "1" put back, which is itself a
        // change of the Player's Type. "01" counts as wrong too, because the text is compared and
        // not its number.
        EXPECT_EQ(messageLog.take(), (Messages{kFirst, kFirst})) << e.description;
        EXPECT_EQ(level.field(1, Field::Type), "1") << e.description;
        EXPECT_EQ(markerOf(1).picture, ObjectType::Player) << e.description;
    }
}

TEST_F(LevelTest, PlayersTypeRuleRunsWithoutAMarker)
{
    type(1, Field::Type, "x"); // at start: entry 1 has no marker yet
    EXPECT_EQ(messageLog.take(), (Messages{kFirst, kFirst}));
    EXPECT_EQ(level.field(1, Field::Type), "1");
    // The rule corrects the text but does not create a marker for it.
    EXPECT_FALSE(level.hasMarker(1));
}

TEST_F(LevelTest, EnemyTypeIsCorrectedToTwoOutsideOneToThree)
{
    // The number at the start of the text decides, so " 3" and "3abc" read 3 and pass, "3.5" is
    // above the range and "abc" reads 0. The text "1" has a message of its own, yet "01" passes
    // because it is not that exact text. A corrected text shows one message only, as "2" is
    // acceptable.
    const struct
    {
        const char *text;
        Messages shown;
        const char *result;
        ObjectType picture;
    } cases[] = {
        {"3", {}, "3", ObjectType::Bunker},
        {"1", {kOnlyFirst}, "2", ObjectType::Gunner},
        {"7", {kOnly123}, "2", ObjectType::Gunner},
        {"", {kOnly123}, "2", ObjectType::Gunner},
        {"0", {kOnly123}, "2", ObjectType::Gunner},
        {"3.5", {kOnly123}, "2", ObjectType::Gunner},
        {"abc", {kOnly123}, "2", ObjectType::Gunner},
        {"01", {}, "01", ObjectType::Bunker},   // reads 1 but is no code: picture kept
        {"2.5", {}, "2.5", ObjectType::Bunker}, // reads 2.5, in range
        {" 3", {}, " 3", ObjectType::Bunker},
        {"3abc", {}, "3abc", ObjectType::Bunker},
    };
    placeBareMarker(2, ObjectType::Gunner);
    for (const auto &c : cases) {
        // Each case starts from an accepted "3" with the Bunker's picture, so a kept picture can
        // be told from the Gunner's that a correction brings.
        level.setField(2, Field::Type, "3");
        messageLog.take();
        level.setField(2, Field::Type, c.text);
        EXPECT_EQ(messageLog.take(), c.shown) << "text '" << c.text << "'";
        EXPECT_EQ(level.field(2, Field::Type), c.result) << "text '" << c.text << "'";
        EXPECT_EQ(markerOf(2).picture, c.picture) << "text '" << c.text << "'";
    }
}

TEST_F(LevelTest, TypingOverAnEnemysTypeRunsTheRulePerKeystroke)
{
    placeBareMarker(2, ObjectType::Gunner);
    level.setField(2, Field::Type, "2");
    replace(2, Field::Type, "3");
    // No message means that replacing goes from "2" to "3" in one change; an empty text in between
    // would have been reported.
    EXPECT_TRUE(messageLog.take().empty());
    EXPECT_EQ(markerOf(2).picture, ObjectType::Bunker);

    // Backspace over "3": the empty text reads 0 and "2" is put back at once.
    level.setField(2, Field::Type, "");
    EXPECT_EQ(messageLog.take(), Messages{kOnly123});
    EXPECT_EQ(level.field(2, Field::Type), "2");
    EXPECT_EQ(markerOf(2).picture, ObjectType::Gunner);
}

// --- Rank --------------------------------------------------------------------------------------

TEST_F(LevelTest, RankThatReadsZeroIsReportedNotCorrected)
{
    // What counts is the number the text starts with: "-" and "abc" have none and read 0, and
    // "0e5" is 0 as well. "-3" passes, since the rule objects to zero and not to negative ranks.
    const struct
    {
        const char *text;
        bool reported;
    } cases[] = {{"", true},   {"0", true},   {"0abc", true}, {"abc", true}, {"-", true},
                 {"-0", true}, {"-3", false}, {"0.5", false}, {"1", false},  {"0e5", true}};
    for (const auto &c : cases) {
        // Begins each case with a rank that is not reported, so the message can only come from the
        // text under test.
        level.setField(1, Field::Rank, "9");
        level.setField(1, Field::Rank, c.text);
        EXPECT_EQ(messageLog.take(), c.reported ? Messages{kRank} : Messages{})
            << "'" << c.text << "'";
        // Unlike Type, Team and the coordinates, a reported rank stays as it was typed.
        EXPECT_EQ(level.field(1, Field::Rank), c.text);
    }
}

TEST_F(LevelTest, TypingARankReportsEachKeystrokeThatReadsZero)
{
    level.setField(1, Field::Rank, "");
    EXPECT_EQ(messageLog.take(), Messages{kRank}) << "clearing the field";
    type(1, Field::Rank, "0.5"); // "0", "0." read 0; "0.5" does not
    EXPECT_EQ(messageLog.take(), (Messages{kRank, kRank}));
    EXPECT_EQ(level.field(1, Field::Rank), "0.5");
}

// --- Team --------------------------------------------------------------------------------------

TEST_F(LevelTest, EnemyOnThePlayersTeamIsMovedToTeamTwo)
{
    level.setField(1, Field::Team, "1");
    level.createEntry(3);
    // A team that differs from the Player's, so the replacement below is what brings the clash.
    level.setField(3, Field::Team, "3");
    replace(3, Field::Team, "1");
    EXPECT_EQ(messageLog.take(), Messages{kTeam});
    EXPECT_EQ(level.field(3, Field::Team), "2");

    // The comparison is between texts: "01" and "1 " would read as 1 but do not match the Player's
    // "1".
    for (const char *different : {"01", "1 ", " 1"}) {
        level.setField(3, Field::Team, different);
        EXPECT_TRUE(messageLog.take().empty()) << "'" << different << "' is another team";
    }
}

TEST_F(LevelTest, WhenThePlayerIsOnTeamTwoTheCorrectionChangesNothing)
{
    level.setField(1, Field::Team, "2");
    level.createEntry(3);
    level.setField(3, Field::Team, "3");
    level.setField(3, Field::Team, "2");
    // The correction is the very text that was objected to. A single message shows that putting it
    // back does not set off the rule again, which would otherwise go on without end.
    EXPECT_EQ(messageLog.take(), Messages{kTeam});
    EXPECT_EQ(level.field(3, Field::Team), "2");
}

TEST_F(LevelTest, PlayersTeamIsNeverTestedNorTestsOthers)
{
    level.createEntry(2);
    level.setField(2, Field::Team, "5");
    // "5" is the team of entry 2, and still nothing is shown: the test is made when an enemy's
    // Team changes, against the Player's Team at that moment.
    for (const char *team : {"2", "5", "", "abc"}) {
        level.setField(1, Field::Team, team);
    }
    EXPECT_TRUE(messageLog.messages.empty());
    EXPECT_EQ(level.field(2, Field::Team), "5")
        << "entry 2 now shares the Player's team, unreported";
}

// --- Coordinates -------------------------------------------------------------------------------

TEST_F(LevelTest, XPosMovesTheMarkerOnEveryKeystroke)
{
    placeBareMarker(2, ObjectType::Gunner);
    std::vector<float> lefts;
    // Notes the marker's left edge at each change, which shows the steps in between and not only
    // the final place.
    struct LeftLog : LevelObserver
    {
        LeftLog(const Level &l, std::vector<float> &out) : level(l), lefts(out) {}
        void markerChanged(int entry) override { lefts.push_back(level.marker(entry)->left); }
        const Level &level;
        std::vector<float> &lefts;
    } log(level, lefts);
    // Cleared before the observer is added, so the log starts with the first keystroke.
    level.setField(2, Field::XPos, "");
    level.addObserver(&log);
    type(2, Field::XPos, "5000");
    // One value for each keystroke, from the texts "5", "50", "500" and "5000".
    EXPECT_EQ(lefts, (std::vector<float>{5, 50, 500, 5000}));
    EXPECT_TRUE(messageLog.messages.empty());

    level.setField(2, Field::XPos, "");
    EXPECT_EQ(markerOf(2).left, 0.0F) << "an empty field reads 0, without a message";
    EXPECT_TRUE(messageLog.messages.empty());
    // The observer is a local object and the level belongs to the fixture, which outlives it; left
    // registered, it would be a dangling pointer.
    level.removeObserver(&log);
}

TEST_F(LevelTest, CoordinateOutsideTheMapIsReportedAtTheKeystrokeAndSetToTen)
{
    placeBareMarker(2, ObjectType::Gunner);
    // The report comes with the first keystroke that leaves the range. "2000" is still inside and
    // "20000" is not; "-" alone reads 0, so "-5" is reported at its second key; "10000." up to
    // "10000.00" still read 10000, which is allowed, so only the ninth key counts. ZPos is
    // measured from the other side, so a corrected 10 puts the top at 10000 - 10 = 9990.
    const struct
    {
        Field field;
        const char *keys;
        std::size_t reportedAt; // keystroke, counted from 1
        float markerPosition;
    } cases[] = {
        {Field::XPos, "20000", 5, 10.0F},
        {Field::XPos, "-5", 2, 10.0F},
        {Field::ZPos, "20000", 5, 9990.0F},
        {Field::ZPos, "10000.001", 9, 9990.0F},
    };
    for (const auto &c : cases) {
        level.setField(2, c.field, "");
        messageLog.take();
        for (std::size_t i = 0; i < std::strlen(c.keys); ++i) {
            type(2, c.field, std::string(1, c.keys[i]));
            // Every keystroke is checked, so a message that comes early fails as well as one that
            // is missing.
            const Messages expected = i + 1 == c.reportedAt ? Messages{kRange} : Messages{};
            EXPECT_EQ(messageLog.take(), expected) << c.keys << " keystroke " << i + 1;
        }
        EXPECT_EQ(level.field(2, c.field), "10") << c.keys;
        const Marker &m = markerOf(2);
        EXPECT_EQ(c.field == Field::XPos ? m.left : m.top, c.markerPosition) << c.keys;
    }
}

TEST_F(LevelTest, CoordinateLimitsAreInclusiveAndTextsStayAsTyped)
{
    placeBareMarker(2, ObjectType::Gunner);
    // The same text goes into both coordinates: left is its number and top is 10000 minus it, so
    // "2500" gives 2500 and 7500. "5e3" is read as 5000, and "1e999", too large for a number,
    // counts as outside the range. Texts that read 0, such as "" and "abc", are accepted.
    const struct
    {
        const char *text;
        bool reported;
        float left;
        float top;
    } cases[] = {
        {"0", false, 0, 10000},         {"10000", false, 10000, 0}, {"-0.001", true, 10, 9990},
        {"10000.0001", true, 10, 9990}, {"5e3", false, 5000, 5000}, {" 500", false, 500, 9500},
        {"2500", false, 2500, 7500},    {"", false, 0, 10000},      {"1e999", true, 10, 9990},
        {"abc", false, 0, 10000},
    };
    for (const auto &c : cases) {
        // Both fields start from a valid 1, so neither the text nor the marker can be left over
        // from the case before.
        level.setField(2, Field::XPos, "1");
        level.setField(2, Field::ZPos, "1");
        level.setField(2, Field::XPos, c.text);
        level.setField(2, Field::ZPos, c.text);
        // Two messages, one for each coordinate, as each field is judged separately.
        const Messages expected = c.reported ? Messages{kRange, kRange} : Messages{};
        EXPECT_EQ(messageLog.take(), expected) << "'" << c.text << "'";
        EXPECT_EQ(level.field(2, Field::XPos), c.reported ? "10" : c.text);
        EXPECT_EQ(markerOf(2).left, c.left) << "'" << c.text << "'";
        EXPECT_EQ(markerOf(2).top, c.top) << "'" << c.text << "'";
    }
}

// Messages come before the correction: the user sees the text that caused them.
class FieldAtMessageTime : public MessagePort
{
public:
    void showMessage(const std::string &) override { seen.push_back(level->field(entry, field)); }
    // Has to be set before the first edit that shows a message, since showMessage follows it
    // without a check.
    Level *level = nullptr;
    int entry = 0;
    Field field = Field::XPos;
    std::vector<std::string> seen;
};

TEST(EditRuleOrder, MessageIsShownBeforeTheCorrection)
{
    // The level takes the port when it is built and the port needs the level, so the pointer is
    // filled in afterwards. The port is declared first and therefore outlives the level.
    FieldAtMessageTime port;
    Level level(port);
    port.level = &level;
    level.createEntry(2);
    // The Player's Team is never set in this test, so "Text3" is reported because it is the text
    // that field begins with.
    const struct
    {
        Field field;
        const char *text;
    } cases[] = {
        {Field::XPos, "-1"}, {Field::ZPos, "12000"}, {Field::Type, "9"}, {Field::Team, "Text3"}};
    for (const auto &c : cases) {
        port.field = c.field;
        port.entry = 2;
        level.setField(2, c.field, "5");
        // "5" is not a valid Type, so the preparation can show a message of its own; it is dropped
        // here.
        port.seen.clear();
        level.setField(2, c.field, c.text);
        // Exactly one message, seen with the text as it was entered: "-1" and not the 10 that
        // replaces it.
        EXPECT_EQ(port.seen, std::vector<std::string>{c.text}) << fieldName(c.field);
    }
}

TEST_F(LevelTest, CoordinateRulesRunWithoutAMarker)
{
    // The text with an "x" added reads 0, which is in range, so the one message expected below
    // belongs to "-4".
    type(1, Field::XPos, "x");
    level.setField(1, Field::ZPos, "-4");
    EXPECT_EQ(messageLog.take(), Messages{kRange});
    EXPECT_EQ(level.field(1, Field::ZPos), "10");
    EXPECT_FALSE(level.hasMarker(1));
}

// --- The rules' conditions on a text as it stands ----------------------------------------------

TEST(EditRuleFinding, SaysWhatTheRuleFindsAndWhatTheTextWouldBecome)
{
    // A finding without a correction, as for Rank, means that the rule shows its message and
    // leaves the text alone.
    const struct
    {
        int entry;
        Field field;
        const char *text;
        std::optional<std::string_view> message; // none: nothing wrong
        std::optional<std::string_view> correction;
    } cases[] = {
        {1, Field::Type, "1", std::nullopt, std::nullopt}, // the message for a correct 1 is none
        {1, Field::Type, "2", kFirst, "1"},
        {1, Field::Type, "01", kFirst, "1"},
        {1, Field::Type, "", kFirst, "1"},
        {2, Field::Type, "2", std::nullopt, std::nullopt},
        {2, Field::Type, "3", std::nullopt, std::nullopt},
        {2, Field::Type, "2.5", std::nullopt, std::nullopt},
        {2, Field::Type, "4", kOnly123, "2"},
        {2, Field::Type, "x", kOnly123, "2"},
        {2, Field::Type, "1", kOnlyFirst, "2"},
        {2, Field::Rank, "0", kRank, std::nullopt},
        {2, Field::Rank, "abc", kRank, std::nullopt},
        {2, Field::Rank, "-1", std::nullopt, std::nullopt},
        {2, Field::Team, "7", kTeam, "2"},
        {2, Field::Team, "07", std::nullopt, std::nullopt}, // texts are compared, not numbers
        {1, Field::Team, "7", std::nullopt, std::nullopt},
        {2, Field::XPos, "10000", std::nullopt, std::nullopt},
        {2, Field::XPos, "10000.5", kRange, "10"},
        {2, Field::ZPos, "-1", kRange, "10"},
        {1, Field::ZPos, "", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        // The last argument is the Player's Team. It is "7" for all cases, which is why "7" on
        // entry 2 clashes and "07" does not.
        const std::optional<RuleFinding> finding = editRuleFinding(c.entry, c.field, c.text, "7");
        SCOPED_TRACE(std::string(fieldName(c.field)) + " \"" + c.text + "\" on entry " +
                     std::to_string(c.entry));
        // Stops here on a mismatch, because the expected message is read below without another
        // check.
        ASSERT_EQ(finding.has_value(), c.message.has_value());
        if (finding) {
            EXPECT_EQ(finding->message, *c.message);
            EXPECT_EQ(finding->correction, c.correction);
        }
    }
}

// Each finding is what the rule shows on the model when the text is typed over another one.
TEST_F(LevelTest, FindingsAgreeWithWhatTheRulesShowAndSet)
{
    // Entry 1 gets the Team "7" for the Team case to clash with, and the messages of this
    // preparation are dropped. The edits themselves are on entry 2: a wrong Type on entry 1 shows
    // its message twice, which a single finding could not match.
    placeBareMarker(1, ObjectType::None);
    level.setField(1, Field::Type, "1");
    level.setField(1, Field::Team, "7");
    level.createEntry(2);
    messageLog.take();
    const struct
    {
        Field field;
        const char *text;
    } edits[] = {{Field::Type, "4"},   {Field::Type, "1"},  {Field::Rank, "0"},
                 {Field::Team, "7"},   {Field::XPos, "-5"}, {Field::ZPos, "20000"},
                 {Field::XPos, "9000"}};
    for (const auto &e : edits) {
        // As a Type 3 is allowed, as a Rank it is not zero, as a Team it differs from "7" and as a
        // coordinate it is in range.
        level.setField(2, e.field, "3"); // a text no rule objects to, whatever the field
        messageLog.take();
        level.setField(2, e.field, e.text);
        // Asked after the edit but about the text that was entered, not the one now in the field,
        // which may already be corrected.
        const std::optional<RuleFinding> finding =
            editRuleFinding(2, e.field, e.text, level.field(1, Field::Team));
        Messages expected;
        if (finding) {
            expected.emplace_back(finding->message);
        }
        EXPECT_EQ(messageLog.take(), expected) << e.text;
        // The field must hold the correction if the finding has one. Otherwise it keeps the
        // entered text, as with the Rank "0", which is reported, and the XPos "9000", which is
        // not.
        EXPECT_EQ(level.field(2, e.field),
                  finding && finding->correction ? std::string(*finding->correction) : e.text)
            << e.text;
    }
}

} // namespace
} // namespace grhw::testing
