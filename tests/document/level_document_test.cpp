// The level document: Save and Open mark the saved point and name the level's file, the question
// before closing, and one action at a time even when a message box's event loop lets a timer in.

#include "support/level_command_fixture.h"

#include "document/level_document.h"
#include "model/level_history.h"
#include "model/navigation.h"
#include "model/numbers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace grhw::testing {
namespace {

// Drives a real LevelDocument through scripted ports: a test queues the answers that dialogs and
// questions will give, lets the document act, then compares message texts, dialog requests,
// signals, undo steps and the files on disk. Answers have to be queued before the call that uses
// them. The fixture gives each test its own document and folder, and SelectionTest adds helpers
// that read the selection back as entry numbers. Most tests run straight through; the message box
// test and the last one also need a running event loop, for a timer inside a box and for news of a
// file changed from outside.
const std::string kQuestion =
    "The level has changes that have not been saved. Save them before closing?";

// A message port whose box runs an event loop of its own, as a real modal box does, until what
// `whileShown` started has run.
class EventLoopMessagePort : public MessagePort
{
public:
    // Records the text first, so it is kept even while the box is still open. Without `whileShown`
    // it returns at once. With it, the call does not return until `whileShown` has run, so the
    // document's step that asked for the message is still unfinished during that time.
    void showMessage(const std::string &text) override
    {
        messages.push_back(text);
        if (whileShown) {
            QEventLoop loop;
            // A zero timer fires only once `loop.exec()` is handling events, so `whileShown` runs
            // from inside the loop, as a queued open or reload would. Calling it directly would
            // test plain recursion instead. The quit belongs in the same callback, because a quit
            // sent before `exec()` has no effect and the loop would then run on.
            QTimer::singleShot(0, &loop, [&] {
                whileShown();
                loop.quit();
            });
            loop.exec();
        }
    }

    std::vector<std::string> messages;
    // May be empty, and then a message is only recorded. It runs again for each further message
    // while it is set, so a callback that itself brought up a message would nest.
    std::function<void()> whileShown;
};

class LevelDocumentTest : public ::testing::Test
{
protected:
    // The label is worked out from the level as it stands before the release, because the argument
    // is evaluated before `perform` runs the change. On an empty level the first left release
    // places the Player, and later ones place gunners.
    void place(float x, float y)
    {
        document.perform(stepLabels::placement(document.level()),
                         [&](Level &level) { mapMouseUp(level, MouseButton::Left, x, y); });
    }
    std::string pathOf(const std::string &name) const { return folder / name; }

    // Declared before `document`, which is constructed with it: members are built in the order
    // they are declared and destroyed in reverse, so the port outlives the document that reports
    // through it.
    RecordingMessagePort messages;
    LevelDocument document{messages};
    ScriptedFileDialogPort dialogs;
    ScriptedQuestionPort questions;
    TempFolder folder;
};

// Undoing the only placement returns the level to its saved point, so closing needs no question
// although an action has been made. The empty question list proves that nothing was asked, not
// merely that the answer allowed closing.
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
    // Decides whether Save can get as far as its dialog: with the Player alone there is no enemy,
    // and the save is refused before a dialog shows.
    enum class Placed
    {
        PlayerOnly,
        PlayerAndGunner
    };
    const struct
    {
        const char *name;
        Placed placed;
        Answer choice;
        // An empty string stands for a dialog that was cancelled; any other text is a name inside
        // the test's folder.
        std::optional<std::string> dialogAnswer; // nullopt: no dialog shows
        // Kept apart from `savedAfter` because the two differ for Discard, where the level may
        // close while its changes stay unsaved.
        bool closes;
        bool savedAfter;
    } cases[] = {
        {"cancel", Placed::PlayerAndGunner, Answer::Cancel, std::nullopt, false, false},
        {"discard", Placed::PlayerAndGunner, Answer::Discard, std::nullopt, true, false},
        {"save written", Placed::PlayerAndGunner, Answer::Save, "001.txt", true, true},
        {"save cancelled", Placed::PlayerAndGunner, Answer::Save, "", false, false},
        {"save refused", Placed::PlayerOnly, Answer::Save, std::nullopt, false, false},
        {"save failed", Placed::PlayerAndGunner, Answer::Save, "missing/001.txt", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that the saved point and file path of one case cannot
        // carry over to the next. The message port is shared, which does no harm as its texts are
        // not compared here.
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
            // An empty answer is passed on as it is, since `pathOf("")` would name the folder
            // itself and no longer mean a cancelled dialog. "missing/001.txt" lies in a subfolder
            // that is not created, which makes the write fail.
            freshDialogs.answer(c.dialogAnswer->empty() ? "" : pathOf(*c.dialogAnswer));
        }
        asked.answer(c.choice);

        EXPECT_EQ(fresh.mayClose(freshDialogs, asked), c.closes);
        EXPECT_EQ(asked.questions, std::vector<std::string>{kQuestion});
        // For "save refused" this expects no request at all, which tells a refusal by the level's
        // rules from a cancelled dialog: both leave the level open and unsaved, but only the
        // second has shown a dialog.
        EXPECT_EQ(freshDialogs.requests.size(), c.dialogAnswer ? 1U : 0U);
        EXPECT_EQ(fresh.isUnsaved(), !c.savedAfter);
        EXPECT_EQ(fresh.filePath(), c.savedAfter ? pathOf(*c.dialogAnswer) : "");
        expectEveryDialogAnswered(freshDialogs);
    }
}

// Follows one document through a refused, a successful, a cancelled and a failed save, then a new
// level and an open. The order matters: every check builds on the state that the steps before it
// left.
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
    // The second placement sends no signal, because the level was already unsaved; nor does the
    // refused save. That leaves true from the first placement and false from the save.
    ASSERT_EQ(unsavedChanges.count(), 2) << "unsaved at the first placement, saved at the save";
    EXPECT_EQ(unsavedChanges.at(0).at(0).toBool(), true);
    EXPECT_EQ(unsavedChanges.at(1).at(0).toBool(), false);

    for (const std::string &answer : {std::string(), pathOf("missing/002.txt")}) {
        dialogs.answer(answer);
        EXPECT_FALSE(document.save(dialogs)) << "cancelled or failed: the level keeps its file";
        EXPECT_EQ(document.filePath(), path);
    }

    EXPECT_FALSE(document.open(dialogs)) << "the map is not empty";
    // Only the two placements count as steps. Neither the saves nor the refused open has added
    // one.
    EXPECT_EQ(document.history().undoCount(), 2U);

    EXPECT_TRUE(document.newLevel());
    EXPECT_EQ(document.filePath(), "") << "a new level has no file";
    dialogs.answer(pathOf("nothere.txt"));
    EXPECT_FALSE(document.open(dialogs));
    EXPECT_EQ(document.filePath(), "");
    dialogs.answer(path);
    EXPECT_TRUE(document.open(dialogs));
    // Opening a file is a step that can be undone, yet the level counts as saved right after it,
    // because its contents are those of the file.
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
    // Two equal answers are queued because each of the two saves shows its own dialog, even though
    // the level already has a file after the first.
    dialogs.answer(path);
    dialogs.answer(path);
    EXPECT_TRUE(document.save(dialogs));
    EXPECT_TRUE(document.save(dialogs));
    EXPECT_EQ(used.count(), 2);
    // Empties the recorded messages, so that the comparisons below see only what each later call
    // reports.
    messages.take();

    const std::string gone = pathOf("gone.txt");
    // The file does not exist either, so this call fails on two counts. The result has to be
    // Refused and not FileGone, which shows that the map is checked before the file is looked for.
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
    // Creates a file of zero bytes. Like the folder above, it exists but holds no level, so the
    // result is Refused and not FileGone, with one message for each of the two.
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
    // Each call is a different way into the document, and each has to return false while the
    // placement's step is still open. Results are collected in order and compared after the step
    // has ended.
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
    // Cleared so that a later message box would not run these calls again, at a time when the
    // document is free to accept them.
    boxes.whileShown = nullptr;

    // The length counts as well as the values: seven entries mean that the callback ran exactly
    // once and that all seven calls returned.
    EXPECT_EQ(accepted, std::vector<bool>(7, false));
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"First Entry Must Always be 1.(ie Player)"});
    EXPECT_FALSE(busy.isBusy());
    // The one step is the Player's own placement. The checks below look at what each refused call
    // would have changed, since a false result alone would not show that the level was left
    // untouched.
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

// --- Several entries at once ---------------------------------------------------------------

class SelectionTest : public LevelDocumentTest
{
protected:
    // The Player and gunners at these corners, each placed through the map's release.
    void placeAll(const std::vector<std::pair<float, float>> &corners)
    {
        for (const auto &[x, y] : corners) {
            document.releaseOnMap(MouseButton::Left, x, y);
        }
        // Drops the messages that the placements brought up, such as the one shown for the Player,
        // so that a test's later comparisons start from an empty list.
        messages.take();
    }
    // The selection is resolved against the current level, so the result holds the entries'
    // present numbers, in ascending order whatever the order of the clicks.
    std::vector<int> selected() const { return document.selection().entries(document.level()); }
    // Joins an entry's fields in file order with a bar after each one, the last included, as in
    // "2|7|2|9270|1045|". That lets a single comparison cover the whole entry, also after it has
    // taken another number.
    std::string texts(int entry) const
    {
        std::string joined;
        for (const Field field : kFieldsInFileOrder) {
            joined += document.level().field(entry, field) + "|";
        }
        return joined;
    }
    int current() const { return currentEntryNumber(document.level()); }
};

TEST_F(SelectionTest, GesturesPlacementNavigationAndUndoChooseWhatIsSelected)
{
    placeAll({{1500, 2000}, {3000, 4500}, {5000, 2000}, {7000, 7000}});
    EXPECT_EQ(selected(), std::vector<int>{4}) << "a new entry is the selection alone";

    using Gesture = LevelDocument::SelectionGesture;
    document.clickMarker(2, Gesture::Only);
    document.clickMarker(3, Gesture::Toggle);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
    EXPECT_EQ(current(), 3) << "an entry added by the click becomes current";
    document.clickMarker(2, Gesture::Toggle);
    EXPECT_EQ(selected(), std::vector<int>{3});
    EXPECT_EQ(current(), 3) << "taken out: the current entry stays";
    document.clickMarker(1, Gesture::Add);
    // The second Add on the same marker must change nothing; a Toggle here would have taken entry
    // 1 out again.
    document.clickMarker(1, Gesture::Add);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3}));

    // Moves on from the current entry, which the click on marker 1 has set to 1, and replaces the
    // selection {1, 3} by the entry it arrives at.
    document.next();
    EXPECT_EQ(selected(), std::vector<int>{2});
    document.prev();
    EXPECT_EQ(selected(), std::vector<int>{1});
    document.selectAll();
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4}));
    document.clearSelection();
    EXPECT_TRUE(selected().empty());

    // Undo selects what its step added or changed; entries that only moved to another number
    // (after a deleted one) are not among them.
    document.clickMarker(2, Gesture::Only);
    // Entry 2 goes and old entry 3 takes its number, so the current number stays 2 but now means
    // another entry.
    document.deleteEntries();
    EXPECT_EQ(current(), 2);
    document.undo();
    EXPECT_EQ(selected(), std::vector<int>{2}) << "the deleted entry, back";
    document.redo();
    EXPECT_TRUE(selected().empty()) << "nothing the deletion left was changed";
    document.editField(3, Field::Rank, "5");
    document.undo();
    EXPECT_EQ(selected(), std::vector<int>{3});
}

TEST_F(SelectionTest, TheSelectionFollowsItsEntriesThroughRenumbering)
{
    placeAll({{1500, 2000}, {3000, 4500}, {5000, 2000}, {7000, 7000}});
    // The identity is taken while the entry is still number 4. After entry 2 is deleted the same
    // identity is found under number 3, and after the undo under 4 again.
    const EntryId fourth = document.level().entryId(4);
    document.clickMarker(4, LevelDocument::SelectionGesture::Only);
    document.clickMarker(2, LevelDocument::SelectionGesture::Only);
    document.deleteEntries();
    document.clickMarker(3, LevelDocument::SelectionGesture::Only);
    EXPECT_EQ(document.level().entryId(3), fourth);
    EXPECT_EQ(selected(), std::vector<int>{3}) << "old entry 4, now number 3";
    document.undo(); // the deletion
    // With `true` the entries are added to the selection: the undo has just selected the restored
    // entry 2, and 4 joins it. With `false`, as in other tests, the given entries replace the
    // selection.
    document.selectEntries({4}, true);
    EXPECT_EQ(document.level().entryWithId(fourth), 4);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4})) << "selected by identity, not number";
}

TEST_F(SelectionTest, DeleteRemovesEverySelectedEntryButThePlayerInOneStep)
{
    placeAll({{1500, 2000}, {3000, 4500}, {5000, 2000}, {7000, 7000}, {8000, 1000}});
    const std::string fourth = texts(4);
    // The Player is in the selection on purpose. Entries 2, 3 and 5 are deleted and 1 stays, so
    // old entry 4 becomes number 2 and the count drops from 5 to 2.
    document.selectEntries({1, 2, 3, 5}, false);
    EXPECT_TRUE(document.canDelete());
    const std::size_t steps = document.history().undoCount();
    document.deleteEntries();
    EXPECT_EQ(document.history().undoCount(), steps + 1);
    EXPECT_EQ(document.history().undoLabel(), "Delete Entries");
    EXPECT_EQ(document.level().counterCaption(Counter::EntryCount), "2");
    EXPECT_EQ(texts(2), fourth) << "entry 4 moved down past both gaps";
    EXPECT_TRUE(document.level().hasShownMarker(1)) << "the Player stays";
    EXPECT_EQ(current(), 2);

    // Selecting by number leaves the current entry at 2, whereas the click further down also makes
    // entry 1 current. That difference is why deletion is possible here and not there.
    document.selectEntries({1}, false);
    EXPECT_TRUE(document.canDelete()) << "one selected: the current entry, 2, as ever";
    document.clickMarker(1, LevelDocument::SelectionGesture::Only);
    EXPECT_FALSE(document.canDelete()) << "the Player alone and current: nothing to delete";
}

TEST_F(SelectionTest, AGroupDropMovesEverySelectedMarkerByTheSameClampedOffset)
{
    placeAll({{1500, 2000}, {3000, 4500}, {9000, 5000}});
    document.selectEntries({2, 3}, false);
    // Entry 2 dragged 2000 right: entry 3 would leave the map, so both move only as far as it can.
    document.dropMarker(2, 5000, 4000);
    // How far entry 3 can still go right from 9000. Only the sideways offset is cut to this; the
    // upward one of 500 fits for both, so the tops go from 4500 to 4000 and from 5000 to 4500.
    // ZPos counts from the other edge: 10000 - 4500 = 5500.
    const float room = kMapAreaWidth - kMarkerWidth - 9000;
    EXPECT_EQ(document.level().marker(2)->left, 3000 + room);
    EXPECT_EQ(document.level().marker(3)->left, 9000 + room);
    EXPECT_EQ(document.level().marker(2)->top, 4000);
    EXPECT_EQ(document.level().marker(3)->top, 4500);
    EXPECT_EQ(document.level().field(3, Field::XPos), numberText(9000 + room));
    EXPECT_EQ(document.level().field(3, Field::ZPos), "5500");
    EXPECT_EQ(selected(), (std::vector<int>{2, 3})) << "the moved markers stay selected";
    EXPECT_EQ(current(), 2) << "the dragged marker's entry";
    EXPECT_EQ(document.history().undoLabel(), "Move Entries");

    // An unselected marker is selected alone first, and moves alone.
    document.dropMarker(1, 100, 100);
    EXPECT_EQ(selected(), std::vector<int>{1});
    EXPECT_EQ(document.level().marker(2)->top, 4000);
}

TEST_F(SelectionTest, ArrowPressesOnOneSelectionAreOneStep)
{
    placeAll({{1500, 2000}, {3000, 4500}, {5000, 100}});
    document.selectEntries({2, 3}, false);
    const std::size_t steps = document.history().undoCount();
    // Entry 3 starts at 100, so the first press can move the pair up by only 100, to 0 and 4400.
    // The other two presses find no room left and move nothing.
    for (int press = 0; press < 3; ++press) {
        document.nudgeSelection({0, -150});
    }
    EXPECT_EQ(document.history().undoCount(), steps + 1);
    EXPECT_EQ(document.level().marker(3)->top, 0) << "clamped at the top edge, as a group";
    EXPECT_EQ(document.level().marker(2)->top, 4400);
    document.selectEntries({2}, false);
    document.nudgeSelection({15, 0});
    EXPECT_EQ(document.history().undoCount(), steps + 2) << "another selection: a new step";
    // The first undo takes back the move of entry 2 alone, and the second all three earlier
    // presses together, which brings both markers to where they were placed.
    document.undo();
    document.undo();
    EXPECT_EQ(document.level().marker(2)->top, 4500);
    EXPECT_EQ(document.level().marker(3)->top, 100);
}

TEST_F(SelectionTest, CopyGivesSavesBytesAndPasteAddsMovedEntriesAsOneStep)
{
    placeAll({{1500, 2000}, {3000, 4500}, {9800, 9500}});
    document.editField(3, Field::Rank, "7");
    document.selectEntries({1, 3}, false);
    const std::optional<std::string> copied = document.copySelection();
    ASSERT_TRUE(copied);
    // Type, rank, team, x and z stand on lines of their own, with an empty line between entries
    // and a line end after the last. The map's y is turned round for z: 10000 - 2000 = 8000 and
    // 10000 - 9500 = 500.
    EXPECT_EQ(*copied, "1\r\n1\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n7\r\n2\r\n9800\r\n500\r\n");

    const std::size_t steps = document.history().undoCount();
    EXPECT_TRUE(document.paste(*copied));
    EXPECT_EQ(document.history().undoCount(), steps + 1);
    EXPECT_EQ(document.history().undoLabel(), "Paste");
    EXPECT_EQ(document.level().counterCaption(Counter::EntryCount), "4") << "the Player left out";
    // 9800 + 150 = 9950 is cut back to 9270, and 9500 + 150 = 9650 to 8955, which gives z as 10000
    // - 8955 = 1045.
    EXPECT_EQ(texts(4), "2|7|2|9270|1045|") << "moved 150 right and down, kept in the drawing area";
    EXPECT_EQ(document.level().marker(4)->left, 9270);
    EXPECT_EQ(document.level().marker(4)->top, 9600 - 645);
    EXPECT_EQ(selected(), std::vector<int>{4});
    EXPECT_EQ(current(), 4);

    EXPECT_TRUE(document.duplicateSelection());
    EXPECT_EQ(document.history().undoLabel(), "Duplicate");
    EXPECT_EQ(document.level().counterCaption(Counter::EntryCount), "5");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SelectionTest, CopyingEveryEntryGivesTheBytesSaveWrites)
{
    placeAll({{1500, 2000}, {3000, 4500}, {5000, 2000}});
    // Characters outside ASCII make the comparison cover the text encoding too, not just the
    // numbers and line ends.
    document.editField(2, Field::Rank, "élite ✓");
    document.releaseOnMap(MouseButton::Right, 0, 0);
    document.releaseOnMap(MouseButton::Left, 7000, 7000);
    const std::string path = pathOf("copied.txt");
    dialogs.answer(path);
    ASSERT_TRUE(document.save(dialogs));
    document.selectAll();
    const std::optional<std::string> copied = document.copySelection();
    ASSERT_TRUE(copied);
    // Opened in binary mode so that the line ends are compared byte for byte, without any
    // translation.
    std::ifstream saved(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(*copied, bytes);
    messages.take();
}

TEST_F(SelectionTest, PasteTakesWhatOpenTakesAndSaysWhyOrHowManyFit)
{
    placeAll({{1500, 2000}, {3000, 4500}});
    const struct
    {
        const char *name;
        std::string text;
        std::vector<std::string> messages;
        int added;
    } cases[] = {
        {"lines from a text editor", "2\n3\n4\n1000\n5000\n", {}, 1},
        {"a comma at the end", "3,1,2,100,200,", {}, 1},
        {"garbage",
         "hello world",
         {"The clipboard's text cannot be pasted: its 1 item (a line, or a text between commas) "
          "does not make a whole number of entries; each entry takes five lines, with one empty "
          "line between two entries."},
         0},
        {"nothing", "", {"The clipboard's text cannot be pasted: it is empty."}, 0},
        {"over a mebibyte",
         std::string(1024 * 1024 + 1, '2'),
         {"The clipboard's text cannot be pasted: it is larger than 1 MiB, far more than any "
          "level file holds."},
         0},
        {"the Player alone", "1\n1\n1\n100\n100", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because all cases paste into the same document and the entries
        // added by earlier ones stay.
        const std::string before = document.level().counterCaption(Counter::EntryCount);
        document.paste(c.text);
        EXPECT_EQ(messages.take(), c.messages);
        EXPECT_EQ(std::stoi(document.level().counterCaption(Counter::EntryCount)),
                  std::stoi(before) + c.added);
    }
}

TEST_F(SelectionTest, PasteStopsAtNinetyNineEntriesAndNeedsThePlayer)
{
    std::string five;
    for (int entry = 0; entry < 5; ++entry) {
        // The separator goes before every entry but the first: one line end closes the previous
        // entry's last line, and the second makes the empty line.
        five += std::string(entry == 0 ? "" : "\r\n\r\n") + "2\r\n1\r\n2\r\n100\r\n9000";
    }
    EXPECT_FALSE(document.canPaste());
    document.paste(five);
    // The caption reads "1" on this still empty map, just as it does with the Player alone, so it
    // shows that none of the five entries came in.
    EXPECT_EQ(document.level().counterCaption(Counter::EntryCount), "1") << "no Player yet";

    placeAll({{1500, 2000}});
    // Together with the Player this makes 96 entries, which leaves room for 3 of the 5 pasted
    // below, as numbers 97 to 99.
    for (int entry = 2; entry <= 96; ++entry) {
        document.releaseOnMap(MouseButton::Left, 3000, 4500);
    }
    document.paste(five);
    EXPECT_EQ(messages.take(),
              std::vector<std::string>{"Only 3 of the 5 entries could be pasted: a level holds at "
                                       "most 99 entries placed in the editor."});
    EXPECT_EQ(document.level().counterCaption(Counter::EntryCount), "99");
    EXPECT_EQ(selected(), (std::vector<int>{97, 98, 99}));
}

// --- The level's problems, kept up to date -------------------------------------------------

// After every action the kept problems are those of the level as it stands, however little of
// it the tracker looked at again.
TEST_F(SelectionTest, TheProblemsAfterEachActionAreThoseOfTheWholeLevel)
{
    // Has to exist before the first action, as a spy records only the signals sent after it was
    // made.
    QSignalSpy changes(&document, &LevelDocument::problemsChanged);
    const std::vector<std::function<void()>> actions = {
        [&] { document.releaseOnMap(MouseButton::Left, 1500, 2000); },
        [&] { document.releaseOnMap(MouseButton::Left, 1700, 2100); }, // hides the Player
        [&] { document.releaseOnMap(MouseButton::Left, 5000, 5000); },
        [&] { document.releaseOnMap(MouseButton::Left, 5100, 5100); }, // hides entry 3
        [&] { document.editField(2, Field::Rank, "0"); },
        [&] { document.editField(2, Field::XPos, "\u202E12"); },
        [&] { document.editField(1, Field::Team, "2"); }, // every enemy now shares its team
        [&] { document.dropMarker(4, 8000, 1000); },      // uncovers entry 3
        [&] { document.dropMarker(3, 1500, 2000); },      // covers the Player and entry 2
        [&] { document.clickMarker(2, LevelDocument::SelectionGesture::Only); },
        [&] { document.deleteEntries(); },
        [&] { document.undo(); },
        [&] { document.redo(); },
        [&] { document.selectAll(); },
        [&] {
            document.nudgeSelection({150, 150});
        },
        [&] { document.paste("2,1,2,1500,8000"); },
        [&] { document.newLevel(); },
        [&] { document.undo(); },
    };
    // The actions form one sequence, each working on the level left by those before it, so moving
    // or removing one changes what the later ones test. The check after every step finds the
    // action at which the kept problems first differ from a full search.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE("after action " + std::to_string(i + 1));
        actions[i]();
        EXPECT_EQ(document.problems(), findLevelProblems(document.level()));
    }
    EXPECT_GT(changes.count(), 5);
    messages.take();
}

// Another program renaming the level's file within its folder: the same file (device and inode)
// under its new name is followed as the editor's own renames are; a file that is simply gone
// leaves the level unsaved.
TEST_F(SelectionTest, AFileRenamedByAnotherProgramIsFollowedAndARemovedOneIsNot)
{
    placeAll({{1500, 2000}, {3000, 4500}});
    const std::string path = pathOf("004.txt");
    dialogs.answer(path);
    ASSERT_TRUE(document.save(dialogs));
    // Clears what was shown up to here, so that the empty list at the end covers only the rename
    // and the removal.
    messages.take();
    const std::size_t steps = document.history().undoCount();
    QSignalSpy renamed(&document, &LevelDocument::fileRenamed);

    std::filesystem::rename(path, pathOf("003.txt"));
    // Waiting this way runs the event loop, without which news of the rename would not reach the
    // document. The wait ends as soon as the path has changed, or fails after three seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.filePath() == pathOf("003.txt"); }, 3000));
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_FALSE(document.isUnsaved());
    EXPECT_EQ(document.history().undoCount(), steps) << "no Reload";

    std::filesystem::remove(pathOf("003.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.isUnsaved(); }, 3000));
    // The level keeps the name of the file that is gone and is merely marked unsaved.
    EXPECT_EQ(document.filePath(), pathOf("003.txt"));
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace grhw::testing
