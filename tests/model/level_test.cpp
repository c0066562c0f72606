/*
 * Exercises the level directly through the fixture, with no history or window in between: how
 * entries are made from the template marker and field group 1, when a text change runs a rule, and
 * how numbers find markers. The recording message port shows whether a rule spoke, so an empty log
 * is itself a result. The later tests register an observer that logs callbacks as text and compare
 * the whole log, which pins the order as well as the content. They remove it again before it goes
 * out of scope.
 */
#include "level_fixture.h"

#include "model/edit_rules.h"

#include <cmath>
#include <limits>

namespace grhw::testing {
namespace {

TEST_F(LevelTest, StartsWithFieldGroupOneAndNoPlayer)
{
    const FieldGroup *group = level.fieldGroup(1);
    ASSERT_NE(group, nullptr);
    // The default texts do not run in number order: the fourth is Text5 and the fifth Text4.
    EXPECT_EQ(group->texts, (FieldTexts{"Text1", "Text2", "Text3", "Text5", "Text4"}));
    EXPECT_TRUE(group->shown);
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "1");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");
    EXPECT_FALSE(level.hasShownMarker(1));
    EXPECT_FALSE(level.hasMarker(1));
    // Index 0 is the template marker, so a highest marker of 0 means that no entry has one yet,
    // though field group 1 already exists.
    EXPECT_EQ(level.highestMarker(), 0);
    EXPECT_EQ(level.selectedOption(), ObjectType::Player);
    EXPECT_TRUE(level.isPlayerOptionEnabled());

    const Marker *templateMarker = level.marker(0);
    ASSERT_NE(templateMarker, nullptr);
    EXPECT_EQ(templateMarker->picture, ObjectType::None);
    EXPECT_EQ(templateMarker->left, 9720.0F);
    EXPECT_EQ(templateMarker->top, 1920.0F);
    EXPECT_EQ(templateMarker->width, 495.0F);
    EXPECT_EQ(templateMarker->height, 375.0F);
    EXPECT_FALSE(templateMarker->shown);
    EXPECT_FALSE(templateMarker->enabled);
}

// The texts come from field group 1 at the moment of creation, not from the defaults: Team is set
// to "7" first, so entry 2 starts with "7" as its third text. The marker is copied from marker 0.
TEST_F(LevelTest, NewEntryCopiesTheTemplateMarkerAndFieldGroupOneAsItIsNow)
{
    level.setField(1, Field::Team, "7");
    level.createEntry(2);
    const FieldGroup *group = level.fieldGroup(2);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->texts, (FieldTexts{"Text1", "Text2", "7", "Text5", "Text4"}));
    EXPECT_FALSE(group->shown);
    const Marker &m = markerOf(2);
    EXPECT_EQ(m.picture, ObjectType::None);
    EXPECT_EQ(m.left, 9720.0F);
    EXPECT_EQ(m.width, 495.0F);
    EXPECT_FALSE(m.shown);
    EXPECT_FALSE(m.enabled);
    EXPECT_TRUE(messageLog.messages.empty()) << "creating an entry runs no rule";

    // Entry 1 gets its marker only: its field group exists from the start.
    level.createEntry(1);
    EXPECT_TRUE(level.hasMarker(1));
    // Creating entry 1 must not reset its field group: the "7" set earlier survives.
    EXPECT_EQ(level.fieldGroup(1)->texts[fieldIndex(Field::Team)], "7");
}

TEST_F(LevelTest, DestroyEntryRemovesMarkerAndGroupButNeverFieldGroupOne)
{
    level.createEntry(1);
    level.createEntry(2);
    level.destroyEntry(2);
    EXPECT_FALSE(level.hasMarker(2));
    EXPECT_FALSE(level.hasFieldGroup(2));
    // Entry 1 loses its marker only. Its field group must stay, because createEntry copies the
    // texts of new entries from it.
    level.destroyEntry(1);
    EXPECT_FALSE(level.hasMarker(1));
    EXPECT_TRUE(level.hasFieldGroup(1));
    EXPECT_TRUE(level.hasMarker(0)) << "the template marker stays";
    level.destroyEntry(5); // nothing there: nothing happens
    EXPECT_TRUE(messageLog.messages.empty());
}

// Each take() empties the log, so each count belongs to a single set. The second "abc" is silent
// only because the first one was left standing in the field; a rule that replaced the text would
// make it a change again.
TEST_F(LevelTest, ChangeRuleRunsTheRuleOnlyWhenTheTextChanges)
{
    level.setField(1, Field::Rank, "abc");
    EXPECT_EQ(messageLog.take().size(), 1U);
    level.setField(1, Field::Rank, "abc");
    EXPECT_TRUE(messageLog.take().empty()) << "same text: no change, no rule";
    level.setField(1, Field::Rank, "xyz");
    EXPECT_EQ(messageLog.take().size(), 1U);
}

// The order matters: entry 3 is created after the Player's Team became "2" and copies it, so
// setting "2" there is no change and starts no rule. Created earlier, it would hold "Text3" and
// the same set would be a change.
TEST_F(LevelTest, GroupCreatedWhilePlayersTeamIsTwoRunsNoTeamRuleForTwo)
{
    level.setField(1, Field::Team, "2");
    level.createEntry(3);
    level.setField(3, Field::Team, "2");
    EXPECT_TRUE(messageLog.messages.empty());
    EXPECT_EQ(level.field(3, Field::Team), "2");
}

TEST_F(LevelTest, SetsOnMissingEntriesAreIgnored)
{
    level.setField(4, Field::Type, "1");
    level.setMarkerLeft(4, 10.0F);
    level.setFieldGroupShown(4, true);
    EXPECT_FALSE(level.hasFieldGroup(4));
    EXPECT_FALSE(level.hasMarker(4));
    // Reading a missing field gives an empty text, so callers need another check to tell it from a
    // field that is empty.
    EXPECT_EQ(level.field(4, Field::Type), "");
    EXPECT_TRUE(messageLog.messages.empty());
}

TEST_F(LevelTest, CommandElementExistsOnlyForAShownMarker)
{
    EXPECT_FALSE(level.hasShownMarker(0)) << "template marker is hidden";
    level.createEntry(1);
    EXPECT_FALSE(level.hasShownMarker(1)) << "created hidden";
    level.setMarkerShown(1, true);
    // The number is rounded to an index, with halves going to the even neighbour: 1.4 finds marker
    // 1, 0.5 becomes 0, the hidden template, and 1.5 becomes 2, which has no marker. Huge,
    // infinite and NaN values must give false as well, since C++ does not define converting a
    // double to an integer type that cannot hold it.
    const struct
    {
        double n;
        bool exists;
    } cases[] = {{1, true},
                 {1.4, true},
                 {0.5, false},
                 {1.5, false},
                 {2, false},
                 {-1, false},
                 {0, false},
                 {40000, false},
                 {-40000, false},
                 {std::numeric_limits<double>::infinity(), false},
                 {std::nan(""), false}};
    for (const auto &c : cases) {
        EXPECT_EQ(level.hasShownMarker(c.n), c.exists) << "n = " << c.n;
    }
    EXPECT_TRUE(messageLog.messages.empty());
}

// A whole result shows no decimals, and a fraction is cut to 15 significant digits, as 20 / 6
// shows.
TEST_F(LevelTest, CountersHoldNumberTexts)
{
    level.setCounter(Counter::EntryCount, 99.0 + 1);
    level.setCounter(Counter::CurrentEntry, 20.0 / 6);
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "100");
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "3.33333333333333");
}

TEST_F(LevelTest, DisabledPlayerOptionIgnoresTheUsersClick)
{
    // Bunker is chosen first because Player is selected at the start; otherwise an ignored click
    // on Player would look the same as an accepted one.
    level.userSelectsOption(ObjectType::Bunker);
    EXPECT_EQ(level.selectedOption(), ObjectType::Bunker);
    level.setPlayerOptionEnabled(false);
    level.userSelectsOption(ObjectType::Player);
    EXPECT_EQ(level.selectedOption(), ObjectType::Bunker);
    level.selectOption(ObjectType::Player); // the program may still select it
    EXPECT_EQ(level.selectedOption(), ObjectType::Player);
}

// An observer sees each change once, after it is made, in the order the rules make them.
class ChangeLog : public LevelObserver
{
public:
    explicit ChangeLog(const Level &level) : level_(level) {}
    void fieldTextChanged(int entry, Field field) override
    {
        // The text is read back during the callback, so the log shows what the field held at that
        // moment and not its final value.
        log.push_back("field " + std::to_string(entry) + " " + std::string(fieldName(field)) +
                      " '" + level_.field(entry, field) + "'");
    }
    void markerChanged(int entry) override { log.push_back("marker " + std::to_string(entry)); }
    void fieldGroupShownChanged(int entry) override
    {
        log.push_back("shown " + std::to_string(entry));
    }
    std::vector<std::string> log;

private:
    const Level &level_;
};

// The "7" is announced before the rule corrects it to "2" through a set of its own, and the marker
// follows last. The set to "3" comes after the observer is removed and must leave no line in the
// log.
TEST_F(LevelTest, ObserversSeeNestedChangesInOrder)
{
    placeBareMarker(2, ObjectType::Bunker);
    ChangeLog changes(level);
    level.addObserver(&changes);
    level.setField(2, Field::Type, "7");
    level.removeObserver(&changes);
    level.setField(2, Field::Type, "3");
    EXPECT_EQ(changes.log,
              (std::vector<std::string>{"field 2 CType '7'", "field 2 CType '2'", "marker 2"}));
}

// What a view hears of the markers, with how many messages it has seen by then.
class MarkerLog : public LevelObserver
{
public:
    MarkerLog(const Level &level, const RecordingMessagePort &messages)
        : level_(level), messages_(messages)
    {
    }
    void markerCreated(int entry) override { add("made", entry); }
    void markerChanged(int entry) override { add("changed", entry); }
    // Logs the number alone, because add() reads the marker and so suits only callbacks made while
    // it exists.
    void markerDestroyed(int entry) override
    {
        log.push_back("destroyed " + std::to_string(entry));
    }
    std::vector<std::string> log;

private:
    // The message count tells whether an announcement came before or after a message was shown.
    void add(const char *what, int entry)
    {
        const Marker &m = *level_.marker(entry);
        log.push_back(std::string(what) + " " + std::to_string(entry) + " at " +
                      std::to_string(static_cast<int>(m.left)) + (m.shown ? " shown" : " hidden") +
                      " after " + std::to_string(messages_.messages.size()) + " messages");
    }
    const Level &level_;
    const RecordingMessagePort &messages_;
};

TEST_F(LevelTest, ABatchAnnouncesEachMarkerOnceAtItsEndOrBeforeAMessage)
{
    placeBareMarker(2, ObjectType::Bunker);
    MarkerLog markers(level, messageLog);
    level.addObserver(&markers);
    {
        const Level::ChangeBatch batch(level);
        // Entry 3 is created, shown and moved to 30, then to 31 in the inner batch, yet is heard
        // of once, as made at 31. Entry 2 likewise reports 21 and never 20.
        level.createEntry(3);
        level.setMarkerShown(3, true);
        level.setMarkerLeft(3, 30);
        level.setMarkerLeft(2, 20);
        level.setMarkerLeft(2, 21);
        level.createEntry(4);
        level.destroyMarker(4); // made and gone within the batch: never heard of
        {
            const Level::ChangeBatch inner(level);
            level.setMarkerLeft(3, 31);
        }
        EXPECT_TRUE(markers.log.empty()) << "an inner batch's end announces nothing";

        // Held-back changes go out before the message is recorded, hence "after 0 messages": views
        // are up to date by the time the user reads it. The batch stays open and holds back the
        // changes that follow.
        level.showMessage("stop");
        EXPECT_EQ(markers.log, (std::vector<std::string>{"changed 2 at 21 shown after 0 messages",
                                                         "made 3 at 31 shown after 0 messages"}));
        markers.log.clear();
        level.setMarkerLeft(3, 32);
        level.setMarkerLeft(2, 22);
        level.destroyMarker(2); // announced at once, and its held-back change dropped
        EXPECT_EQ(markers.log, (std::vector<std::string>{"destroyed 2"}));
    }
    // Entry 3 was already announced as made, so the batch's end reports it as changed, at 32. The
    // move of entry 2 to 22 is never heard of, as its marker is gone.
    EXPECT_EQ(markers.log,
              (std::vector<std::string>{"destroyed 2", "changed 3 at 32 shown after 1 messages"}));
    markers.log.clear();
    level.setMarkerLeft(3, 33);
    EXPECT_EQ(markers.log, (std::vector<std::string>{"changed 3 at 33 shown after 1 messages"}))
        << "without a batch, each change is announced as it is made";
    level.removeObserver(&markers);
}

} // namespace
} // namespace grhw::testing
