/*
 * Tests the New command. It is refused with a message while the Player has no marker; otherwise it
 * removes the markers and every field group but the first, sets both counters back to 1 and makes
 * the Player option available again. Field group 1 keeps its texts and its shown flag, so what is
 * visible afterwards depends on which entry was current before.
 */
#include "level_fixture.h"

#include "model/menu_commands.h"
#include "model/navigation.h"
#include "model/placement.h"

namespace grhw::testing {
namespace {

const std::string kNothing(messages::kNothingToClear);

class NewLevelTest : public LevelTest
{
protected:
    void place(int enemies)
    {
        // The first click places the Player as entry 1, so place(4) makes entries 1 to 5, the
        // enemies 100 apart with the last one current.
        mapMouseUp(level, MouseButton::Left, 1500, 2000);
        for (int i = 0; i < enemies; ++i) {
            mapMouseUp(level, MouseButton::Left, static_cast<float>(3000 + 100 * i), 4500);
        }
        messageLog.take();
    }
};

TEST_F(NewLevelTest, RefusedWhileThePlayerIsNotPlaced)
{
    // The palette starts on the Player, so another type must be chosen first. The enemy becomes
    // entry 2, since number 1 stays reserved for the Player, and that is why the count below is 2.
    level.userSelectsOption(ObjectType::Gunner);
    mapMouseUp(level, MouseButton::Left, 3000, 4500); // an enemy, but no Player
    newLevel(level);
    EXPECT_EQ(messageLog.take(), Messages{kNothing});
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "2");
    EXPECT_TRUE(level.hasMarker(2));
}

TEST_F(NewLevelTest, WithOnlyThePlayerKeepsItsTextsShown)
{
    place(0);
    newLevel(level);
    EXPECT_TRUE(messageLog.take().empty());
    EXPECT_FALSE(level.hasMarker(1));
    EXPECT_FALSE(level.hasShownMarker(1));
    EXPECT_TRUE(level.isPlayerOptionEnabled());
    EXPECT_EQ(level.selectedOption(), ObjectType::Player);
    // These are the texts from placing the Player at 1500, 2000, with Z as 10000 - 2000 = 8000.
    EXPECT_EQ(level.fieldGroup(1)->texts, (FieldTexts{"1", "1", "1", "1500", "8000"}));
    EXPECT_TRUE(level.fieldGroup(1)->shown);

    newLevel(level);
    EXPECT_EQ(messageLog.take(), Messages{kNothing}) << "a second New in a row";
}

TEST_F(NewLevelTest, RemovesEveryEntryAndLeavesNoGroupShownWhenAnotherWasCurrent)
{
    place(4);
    // Makes entry 3 current, which leaves group 1 hidden when New runs.
    markerClick(level, 3);
    newLevel(level);
    for (int entry = 2; entry <= 5; ++entry) {
        EXPECT_FALSE(level.hasFieldGroup(entry)) << entry;
        EXPECT_FALSE(level.hasMarker(entry)) << entry;
    }
    EXPECT_FALSE(level.hasMarker(1));
    EXPECT_TRUE(level.hasMarker(0));
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "1");
    EXPECT_FALSE(level.fieldGroup(1)->shown);
    EXPECT_TRUE(messageLog.messages.empty()) << "New sets no field";

    // Group 1 comes back with a step back or a click on marker 1 of a new Player.
    mapMouseUp(level, MouseButton::Left, 700, 800);
    // Placing the new Player does not show the group by itself; the click on its marker does.
    EXPECT_FALSE(level.fieldGroup(1)->shown);
    markerClick(level, 1);
    EXPECT_TRUE(level.fieldGroup(1)->shown);
}

} // namespace
} // namespace grhw::testing
