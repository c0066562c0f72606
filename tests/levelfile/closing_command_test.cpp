// Save and Open through the history, and the question before closing: what each answer does and
// when the program may end.

#include "level_command_fixture.h"

#include "levelfile/level_commands.h"
#include "model/level_history.h"

namespace grhw::testing {
namespace {

const std::string kQuestion =
    "The level has changes that have not been saved. Save them before closing?";

// Adds a history and a scripted question to the base fixture's level. As a derived member, history
// is destroyed before the level it refers to.
class ClosingCommandTest : public LevelCommandTest
{
protected:
    void place(float x, float y)
    {
        // The label is an argument, so it is computed from the level as it stands before the click
        // changes it.
        history.recordStep(stepLabels::placement(level), [&] { click(x, y); });
    }

    LevelHistory history{level};
    ScriptedQuestionPort questions;
};

TEST_F(ClosingCommandTest, NothingUnsavedEndsAtOnce)
{
    EXPECT_TRUE(mayEndProgram(level, history, dialogs, questions));
    place(1500, 2000);
    // A step was recorded and then undone, so the level matches its unsaved-free start again and
    // no question may be asked.
    history.undo(); // back to the empty start
    EXPECT_TRUE(mayEndProgram(level, history, dialogs, questions));
    EXPECT_TRUE(questions.questions.empty());
}

// Runs the closing question once per row, each on a fresh level with one unsaved step, and checks
// the result, the dialogs shown and the saved state together.
TEST_F(ClosingCommandTest, EachAnswerAndWhetherTheSaveWroteTheFile)
{
    enum class Placed
    {
        PlayerOnly,
        PlayerAndGunner
    };
    const struct
    {
        const char *name;
        Placed placed;
        SaveChoice choice;
        // Three kinds of value matter: nullopt expects no dialog, an empty string cancels it, and
        // a path is taken inside the test's folder. "missing/001.txt" names a folder that does not
        // exist, so the write fails.
        std::optional<std::string> dialogAnswer; // nullopt: no dialog shows
        bool ends;
        bool savedAfter;
    } cases[] = {
        {"cancel", Placed::PlayerAndGunner, SaveChoice::Cancel, std::nullopt, false, false},
        {"discard", Placed::PlayerAndGunner, SaveChoice::Discard, std::nullopt, true, false},
        {"save written", Placed::PlayerAndGunner, SaveChoice::Save, "001.txt", true, true},
        {"save cancelled", Placed::PlayerAndGunner, SaveChoice::Save, "", false, false},
        {"save refused", Placed::PlayerOnly, SaveChoice::Save, std::nullopt, false, false},
        {"save failed", Placed::PlayerAndGunner, SaveChoice::Save, "missing/001.txt", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grhw::Level fresh(messageLog);
        LevelHistory freshHistory(fresh);
        ScriptedFileDialogPort freshDialogs;
        ScriptedQuestionPort asked;
        // The Player is placed outside the recorded step. The rank change inside it leaves
        // something unsaved even for PlayerOnly, where no gunner is added.
        mapMouseUp(fresh, MouseButton::Left, 1500, 2000);
        freshHistory.recordStep("Place", [&] {
            if (c.placed == Placed::PlayerAndGunner) {
                mapMouseUp(fresh, MouseButton::Left, 3000, 4500);
            }
            fresh.setField(1, Field::Rank, "2");
        });
        if (c.dialogAnswer) {
            // The empty answer is passed on as it is; joined to the folder it would become a path
            // and no longer cancel.
            freshDialogs.answer(c.dialogAnswer->empty() ? "" : folder / *c.dialogAnswer);
        }
        asked.answer(c.choice);

        EXPECT_EQ(mayEndProgram(fresh, freshHistory, freshDialogs, asked), c.ends);
        EXPECT_EQ(asked.questions, std::vector<std::string>{kQuestion});
        // A level with only the Player must be refused before any dialog appears, hence no request
        // for that row.
        EXPECT_EQ(freshDialogs.requests.size(), c.dialogAnswer ? 1U : 0U);
        // Discard lets the program end while the history still counts as unsaved; only a written
        // file clears it.
        EXPECT_EQ(freshHistory.isUnsaved(), !c.savedAfter);
        // TearDown looks only at the fixture's own dialogs, so this local port needs its own
        // check.
        expectEveryDialogAnswered(freshDialogs);
    }
}

TEST_F(ClosingCommandTest, SaveAndOpenSayWhatTheyDidAndMarkTheSavedPoint)
{
    place(1500, 2000);
    EXPECT_FALSE(saveCommand(level, history, dialogs)) << "no enemy yet: refused";
    EXPECT_TRUE(history.isUnsaved());
    place(3000, 4500);
    const std::string path = folder / "001.txt";
    dialogs.answer(path);
    EXPECT_TRUE(saveCommand(level, history, dialogs));
    EXPECT_FALSE(history.isUnsaved());

    EXPECT_FALSE(openCommand(level, history, dialogs)) << "the map is not empty";
    // The two steps are the two placements: neither the save nor the refused Open adds one.
    EXPECT_EQ(history.undoCount(), 2U);

    // Open needs an empty map, so the saved file is read into a second level with its own history.
    grhw::Level opened(messageLog);
    LevelHistory openedHistory(opened);
    dialogs.answer(folder / "nothere.txt");
    EXPECT_FALSE(openCommand(opened, openedHistory, dialogs));
    // A file that cannot be read must leave no step to undo.
    EXPECT_EQ(openedHistory.undoCount(), 0U);
    dialogs.answer(path);
    EXPECT_TRUE(openCommand(opened, openedHistory, dialogs));
    EXPECT_EQ(openedHistory.undoCount(), 1U);
    EXPECT_EQ(openedHistory.undoLabel(), "Open");
    // Open is an undoable step and at the same time the new saved point, so closing straight after
    // it would not ask.
    EXPECT_FALSE(openedHistory.isUnsaved());
    EXPECT_FALSE(openFileCommand(level, history, path)) << "the map is not empty";
}

} // namespace
} // namespace grhw::testing
