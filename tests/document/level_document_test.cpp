// The level document: Save and Open mark the saved point and name the level's file, the question
// before closing, and one action at a time even when a message box's event loop lets a timer in.

#include "levelfile/level_command_fixture.h"

#include "document/level_document.h"
#include "model/level_history.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <fstream>
#include <functional>

namespace grhw::testing {
namespace {

const std::string kQuestion =
    "The level has changes that have not been saved. Save them before closing?";

// A message port whose box runs an event loop of its own, as a real modal box does, until what
// `whileShown` started has run.
class EventLoopMessagePort : public MessagePort
{
public:
    void showMessage(const std::string &text) override
    {
        messages.push_back(text);
        if (whileShown) {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                whileShown();
                loop.quit();
            });
            loop.exec();
        }
    }

    std::vector<std::string> messages;
    std::function<void()> whileShown;
};

class LevelDocumentTest : public ::testing::Test
{
protected:
    void place(float x, float y)
    {
        document.perform(stepLabels::placement(document.level()),
                         [&](Level &level) { mapMouseUp(level, MouseButton::Left, x, y); });
    }
    std::string pathOf(const std::string &name) const { return folder / name; }

    RecordingMessagePort messages;
    LevelDocument document{messages};
    ScriptedFileDialogPort dialogs;
    ScriptedQuestionPort questions;
    TempFolder folder;
};

TEST_F(LevelDocumentTest, NothingUnsavedClosesAtOnce)
{
    EXPECT_TRUE(document.mayClose(dialogs, questions));
    place(1500, 2000);
    document.undo(); // back to the empty start
    EXPECT_TRUE(document.mayClose(dialogs, questions));
    EXPECT_TRUE(questions.questions.empty());
}

TEST_F(LevelDocumentTest, EachAnswerToTheClosingQuestionAndWhetherTheSaveWroteTheFile)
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
        std::optional<std::string> dialogAnswer; // nullopt: no dialog shows
        bool closes;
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
        LevelDocument fresh(messages);
        ScriptedFileDialogPort freshDialogs;
        ScriptedQuestionPort asked;
        fresh.perform("Place", [&](Level &level) {
            mapMouseUp(level, MouseButton::Left, 1500, 2000);
            if (c.placed == Placed::PlayerAndGunner) {
                mapMouseUp(level, MouseButton::Left, 3000, 4500);
            }
        });
        if (c.dialogAnswer) {
            freshDialogs.answer(c.dialogAnswer->empty() ? "" : pathOf(*c.dialogAnswer));
        }
        asked.answer(c.choice);

        EXPECT_EQ(fresh.mayClose(freshDialogs, asked), c.closes);
        EXPECT_EQ(asked.questions, std::vector<std::string>{kQuestion});
        EXPECT_EQ(freshDialogs.requests.size(), c.dialogAnswer ? 1U : 0U);
        EXPECT_EQ(fresh.isUnsaved(), !c.savedAfter);
        EXPECT_EQ(fresh.filePath(), c.savedAfter ? pathOf(*c.dialogAnswer) : "");
        expectEveryDialogAnswered(freshDialogs);
    }
}

TEST_F(LevelDocumentTest, SaveAndOpenMarkTheSavedPointAndMakeTheirFileTheLevels)
{
    QSignalSpy fileChanges(&document, &LevelDocument::filePathChanged);
    QSignalSpy unsavedChanges(&document, &LevelDocument::unsavedChanged);
    place(1500, 2000);
    EXPECT_FALSE(document.save(dialogs)) << "no enemy yet: refused";
    EXPECT_TRUE(document.isUnsaved());
    place(3000, 4500);
    const std::string path = pathOf("001.txt");
    dialogs.answer(path);
    EXPECT_TRUE(document.save(dialogs));
    EXPECT_FALSE(document.isUnsaved());
    EXPECT_EQ(document.filePath(), path);
    EXPECT_EQ(fileChanges.count(), 1);
    ASSERT_EQ(unsavedChanges.count(), 2) << "unsaved at the first placement, saved at the save";
    EXPECT_EQ(unsavedChanges.at(0).at(0).toBool(), true);
    EXPECT_EQ(unsavedChanges.at(1).at(0).toBool(), false);

    for (const std::string &answer : {std::string(), pathOf("missing/002.txt")}) {
        dialogs.answer(answer);
        EXPECT_FALSE(document.save(dialogs)) << "cancelled or failed: the level keeps its file";
        EXPECT_EQ(document.filePath(), path);
    }

    EXPECT_FALSE(document.open(dialogs)) << "the map is not empty";
    EXPECT_EQ(document.history().undoCount(), 2U);

    EXPECT_TRUE(document.newLevel());
    EXPECT_EQ(document.filePath(), "") << "a new level has no file";
    dialogs.answer(pathOf("nothere.txt"));
    EXPECT_FALSE(document.open(dialogs));
    EXPECT_EQ(document.filePath(), "");
    dialogs.answer(path);
    EXPECT_TRUE(document.open(dialogs));
    EXPECT_EQ(document.history().undoLabel(), "Open");
    EXPECT_FALSE(document.isUnsaved());
    EXPECT_EQ(document.filePath(), path);
    EXPECT_FALSE(document.openFile(path)) << "the map is not empty";
}

// File > Open Recent: Open's rules without the dialog, and a file that is gone said to be so; every
// successful Open and Save is told, the same file again too, for the list of recent files.
TEST_F(LevelDocumentTest, ARecentFileOpensAsOpenDoesAndOneThatIsGoneIsSaidToBe)
{
    QSignalSpy used(&document, &LevelDocument::fileOpenedOrSaved);
    place(1500, 2000);
    place(3000, 4500);
    const std::string path = pathOf("001.txt");
    dialogs.answer(path);
    dialogs.answer(path);
    EXPECT_TRUE(document.save(dialogs));
    EXPECT_TRUE(document.save(dialogs));
    EXPECT_EQ(used.count(), 2);
    messages.take();

    const std::string gone = pathOf("gone.txt");
    EXPECT_EQ(document.openRecentFile(gone), RecentOpenResult::Refused);
    EXPECT_EQ(messages.take(), std::vector<std::string>{std::string(messages::kMapNotEmpty)})
        << "the map's rule comes first, as File > Open's does before its dialog";

    EXPECT_TRUE(document.newLevel());
    EXPECT_EQ(document.openRecentFile(gone), RecentOpenResult::FileGone);
    EXPECT_EQ(messages.take(), std::vector<std::string>{"The level file \"" + gone +
                                                        "\" cannot be opened: it no longer "
                                                        "exists. It has been taken off the list "
                                                        "of recent files."});
    EXPECT_EQ(document.openRecentFile(pathOf("")), RecentOpenResult::Refused) << "a folder";
    std::ofstream(pathOf("empty.txt")).flush();
    EXPECT_EQ(document.openRecentFile(pathOf("empty.txt")), RecentOpenResult::Refused);
    EXPECT_EQ(messages.take().size(), 2U);
    EXPECT_EQ(document.history().undoLabel(), "New") << "nothing opened, no step";
    EXPECT_EQ(used.count(), 2);

    EXPECT_EQ(document.openRecentFile(path), RecentOpenResult::Opened);
    EXPECT_EQ(document.history().undoLabel(), "Open");
    EXPECT_FALSE(document.isUnsaved());
    EXPECT_EQ(document.filePath(), path);
    ASSERT_EQ(used.count(), 3);
    EXPECT_EQ(used.at(2).at(0).value<std::string>(), path);
}

// A rule's message box holds its step open while its event loop runs: a timer firing there
// (a queued open, a reload) must not start a step of its own inside it, nor type, undo or save.
TEST_F(LevelDocumentTest, NoActionStartsWhileAStepWaitsOnAMessageBox)
{
    EventLoopMessagePort boxes;
    LevelDocument busy(boxes);
    std::vector<bool> accepted;
    boxes.whileShown = [&] {
        EXPECT_TRUE(busy.isBusy());
        accepted.push_back(busy.perform(
            "Place", [](Level &level) { mapMouseUp(level, MouseButton::Left, 3000, 4500); }));
        accepted.push_back(busy.editField(1, Field::Rank, "7"));
        accepted.push_back(
            busy.interact([](Level &level) { level.selectOption(ObjectType::Bunker); }));
        accepted.push_back(busy.undo());
        accepted.push_back(busy.newLevel());
        accepted.push_back(busy.save(dialogs));
        accepted.push_back(busy.mayClose(dialogs, questions));
    };
    // Setting entry 1's type over "Text1" shows the Player message inside the placement's step.
    busy.perform("Place Player",
                 [](Level &level) { mapMouseUp(level, MouseButton::Left, 1500, 2000); });
    boxes.whileShown = nullptr;

    EXPECT_EQ(accepted, std::vector<bool>(7, false));
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"First Entry Must Always be 1.(ie Player)"});
    EXPECT_FALSE(busy.isBusy());
    EXPECT_EQ(busy.history().undoCount(), 1U);
    EXPECT_EQ(busy.level().counterCaption(Counter::EntryCount), "1") << "no gunner placed";
    EXPECT_EQ(busy.level().field(1, Field::Rank), "1");
    EXPECT_EQ(busy.level().selectedOption(), ObjectType::Gunner);
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(questions.questions.empty());
    // Once the step has ended, the next action runs.
    EXPECT_TRUE(busy.editField(1, Field::Rank, "7"));
    EXPECT_EQ(busy.history().undoCount(), 2U);
}

} // namespace
} // namespace grhw::testing
