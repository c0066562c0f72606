// The level folder's model without its panel, on a real folder: its rows and what is known of
// each file, kept by the file's identity; renumbering, all or nothing; the document's one
// action at a time around renumbering and its question; the folder following the level's file.

#include "support/fake_ports.h"
#include "support/sample_level.h"
#include "support/temp_folder.h"

#include "document/level_document.h"
#include "document/level_folder_model.h"
#include "model/level.h"
#include "model/level_history.h"
#include "model/placement.h"

#include <QByteArray>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

// A question box whose event loop lets `whileAsked` in, as a real modal box's does.
class EventLoopQuestionPort : public QuestionPort
{
public:
    // The question is recorded and `whileAsked` runs before the answer is returned, so whatever it
    // does happens while the asking code is still waiting inside this call. The offered answers
    // are not looked at: a test sets `answer` itself.
    Answer ask(const std::string &question, const std::vector<Answer> &) override
    {
        questions.push_back(question);
        // An empty std::function throws when called, and a single test here sets this one.
        if (whileAsked) {
            whileAsked();
        }
        return answer;
    }

    std::vector<std::string> questions;
    std::function<void()> whileAsked;
    // A test that sets nothing agrees to the renaming, which is how the renumbering that fails
    // part way gets past its question.
    Answer answer = Answer::Rename;
};

// A model over a real document and a real folder, with dialogs, questions and pictures supplied by
// the test. Counts and pictures arrive in the background, so tests wait for isSettled() before
// they rely on them.
class LevelFolderModelTest : public ::testing::Test
{
protected:
    // The body runs once the members are constructed, so the files appear while the model shows no
    // folder yet; each test chooses when the folder is first read.
    LevelFolderModelTest()
    {
        // Levels 002 and 003 of two and three entries, 005 no level: gaps at 001 and 004.
        writeBytes(folder / "level002.txt", sampleLevelFile(2));
        writeBytes(folder / "level003.txt", sampleLevelFile(3));
        writeBytes(folder / "level005.txt", "not a level");
        writeBytes(folder / "notes.txt", "no number");
    }

    // The rows as "name entries errors" ("gap" for a gap), once every count is known.
    std::vector<std::string> settledRows()
    {
        // A fatal ASSERT cannot stand in a function that returns a value. On a timeout the test is
        // marked failed and the rows are still listed, with "unknown" where a count is missing.
        EXPECT_TRUE(QTest::qWaitFor([this] { return model.isSettled(); }, 5000));
        std::vector<std::string> lines;
        for (std::size_t row = 0; row < model.rows().size(); ++row) {
            const LevelFolderRow &level = model.rows()[row];
            if (!level.isFile()) {
                lines.push_back("gap");
                continue;
            }
            const std::optional<LevelFileSummary> &summary = model.summary(row);
            lines.push_back(
                level.name + " " +
                (summary ? std::to_string(summary->entries) + " " + std::to_string(summary->errors)
                         : std::string("unknown")));
        }
        return lines;
    }

    // Gives nothing for a name without a row, so a test that dereferences the result must know the
    // file is listed. Rows can change with a rename, so the index is looked up again afterwards.
    std::optional<std::size_t> rowOf(const std::string &name) const
    {
        for (std::size_t row = 0; row < model.rows().size(); ++row) {
            if (model.rows()[row].name == name) {
                return row;
            }
        }
        return std::nullopt;
    }

    // The picture is the file's bytes: each one tells which file it was drawn from. Drawn on the
    // model's threads, perhaps after the test removed the file: as the real drawer does for a
    // file Open refuses, one that cannot be read has no picture.
    QVariant drawPicture(const std::string &path)
    {
        // Counted before the file is read, so a drawing that ends with no picture counts too. The
        // counter is atomic because drawings may run on several threads.
        ++drawn;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        // Iterators over the stream buffer do not set the stream's state at the end of the file,
        // so `!in` here means that the file could not be opened.
        if (!in || bytes == "not a level") {
            return {};
        }
        return QVariant(QByteArray::fromStdString(bytes));
    }

    // Rows with no summary or with a refusal are passed over, so a model that has counted nothing
    // yet gets through the loop; the isSettled() after it keeps the wait going. In the fixture's
    // folder level002.txt and level003.txt need pictures, level005.txt does not.
    bool picturesDrawn()
    {
        return QTest::qWaitFor(
            [this] {
                for (std::size_t row = 0; row < model.rows().size(); ++row) {
                    const std::optional<LevelFileSummary> &summary = model.summary(row);
                    if (summary && !summary->refusal && !model.picture(row).isValid()) {
                        return false;
                    }
                }
                return model.isSettled();
            },
            5000);
    }

    TempFolder folder;
    // A folder of its own keeps the recovery files out of the level folder, whose names the tests
    // compare.
    TempFolder recovery;
    RecordingMessagePort messages;
    LevelDocument document{messages, recovery / "state"};
    ScriptedFileDialogPort dialogs;
    EventLoopQuestionPort questions;
    std::atomic<int> drawn = 0;
    // Declared last because it refers to the document, the ports and, through the drawing
    // function, `drawn`. Members are destroyed in reverse order, so the model goes first, while
    // what it uses still exists.
    LevelFolderModel model{document, dialogs, questions,
                           [this](const std::string &path) { return drawPicture(path); }};
};

TEST_F(LevelFolderModelTest, ListsTheFolderInTheGamesOrderAndFollowsItAsOtherProgramsChangeIt)
{
    EXPECT_TRUE(model.rows().empty()) << "no folder before one is shown";
    dialogs.answer(folder / "");
    ASSERT_TRUE(model.openFolder());
    // One row for each number from 1 to 5; notes.txt has no number and so no row.
    EXPECT_EQ(settledRows(),
              (std::vector<std::string>{"gap", "level002.txt 2 0", "level003.txt 3 0", "gap",
                                        "level005.txt 0 1"}));
    // Row 4 is level005.txt. A refused file has a summary as well, and settledRows() has waited
    // for it, so it can be dereferenced.
    EXPECT_TRUE(model.summary(4)->refusal.has_value());
    EXPECT_EQ(model.folderError(), "");

    writeBytes(folder / "level001.txt", sampleLevelFile(4));
    std::filesystem::remove(folder / "level005.txt");
    // Filling 001 leaves five rows. Removing 005 also takes the gap at 004, as there is no higher
    // number left to make it one, so three remain.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.rows().size() == 3; }, 5000));
    EXPECT_EQ(settledRows(), (std::vector<std::string>{"level001.txt 4 0", "level002.txt 2 0",
                                                       "level003.txt 3 0"}));

    model.showFolder(folder / "missing");
    EXPECT_TRUE(model.rows().empty());
    // rfind from position 0 matches at the very start or not at all; the reason after the prefix
    // is left open.
    EXPECT_EQ(model.folderError().rfind("The folder cannot be read: ", 0), 0u)
        << model.folderError();
}

TEST_F(LevelFolderModelTest, TheFolderFollowsTheLevelsFileButNotANewLevel)
{
    ASSERT_TRUE(document.openFile(folder / "level002.txt"));
    EXPECT_EQ(model.folder(), std::filesystem::path(folder / "level002.txt").parent_path());
    EXPECT_EQ(settledRows().size(), 5u);
    // A new level has no file whose folder could be followed, so the folder shown before stays.
    ASSERT_TRUE(document.newLevel());
    EXPECT_EQ(model.folder(), std::filesystem::path(folder / "level002.txt").parent_path());
    EXPECT_EQ(model.rows().size(), 5u);
}

TEST_F(LevelFolderModelTest, WhatWasWorkedOutFollowsAFileRenamedAndIsNotWorkedOutAgain)
{
    model.showFolder(folder / "");
    ASSERT_TRUE(picturesDrawn());
    EXPECT_EQ(drawn, 3) << "each file once, the one Open refuses to no picture";
    // Kept in a variable of its own, to be compared with the picture found under the new name.
    const QVariant picture = model.picture(*rowOf("level003.txt"));
    EXPECT_EQ(picture.toByteArray().toStdString(), sampleLevelFile(3));

    model.setCurrentRow(rowOf("level003.txt"));
    ASSERT_TRUE(model.moveCurrentRow(kMoveDown)); // into the gap at 004
    EXPECT_EQ(model.currentRow(), rowOf("level004.txt"));
    EXPECT_EQ(model.picture(*rowOf("level004.txt")), picture);
    EXPECT_EQ(settledRows(), (std::vector<std::string>{"gap", "level002.txt 2 0", "gap",
                                                       "level004.txt 3 0", "level005.txt 0 1"}));
    // Still 3 after the rows have settled: the picture went along with the file, and the new name
    // caused no fourth drawing.
    EXPECT_EQ(drawn, 3);
}

TEST_F(LevelFolderModelTest, CloseGapsAsksThenRenamesAndTheCurrentRowAndTheLevelFollow)
{
    ASSERT_TRUE(document.openFile(folder / "level003.txt"));
    // Cleared so that the check at the end sees messages from the renumbering alone.
    messages.messages.clear();
    ASSERT_TRUE(document.editField(2, Field::XPos, "1234")); // unsaved, kept through the rename
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.isSettled(); }, 5000));
    // Taken after the edit, so the edit's own step is included and a further step from the rename
    // would show.
    const std::size_t steps = document.history().undoCount();
    model.setCurrentRow(rowOf("level003.txt"));

    questions.answer = Answer::Cancel;
    // True although nothing was renamed: the action ran and the user declined. False means that it
    // could not start, as when another action is running.
    ASSERT_TRUE(model.closeGaps());
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"level002.txt", "level003.txt", "level005.txt", "notes.txt"}));
    questions.answer = Answer::Rename;
    ASSERT_TRUE(model.closeGaps());
    // Files take the numbers 1, 2, 3 in row order, so each new name has been given up by the file
    // before it or was a gap. Cancel changed nothing, hence the same question twice.
    const std::string question = "Rename 3 files to close the gaps? level002.txt \u2192 "
                                 "level001.txt, level003.txt \u2192 level002.txt, level005.txt "
                                 "\u2192 level003.txt";
    EXPECT_EQ(questions.questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"level001.txt", "level002.txt", "level003.txt", "notes.txt"}));
    // On disk this is the old level003.txt without the edit; the unsaved "1234" lives on in the
    // document.
    EXPECT_EQ(readBytes(folder / "level002.txt"), sampleLevelFile(3));
    EXPECT_EQ(model.currentRow(), rowOf("level002.txt"));
    EXPECT_EQ(document.filePath(), folder / "level002.txt");
    EXPECT_EQ(document.level().field(2, Field::XPos), "1234");
    EXPECT_EQ(document.history().undoCount(), steps);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(LevelFolderModelTest, ARenumberingThatFailsPartWayTakesBackWhatItDid)
{
    // b002.txt is a folder, no row, in the way of the second rename.
    writeBytes(folder / "a002.txt", sampleLevelFile(2));
    writeBytes(folder / "b004.txt", sampleLevelFile(4));
    std::filesystem::create_directory(folder / "b002.txt");
    // Leaves a002.txt and b004.txt as the sole levels, so that the plan has exactly two renames.
    for (const char *name : {"level002.txt", "level003.txt", "level005.txt"}) {
        std::filesystem::remove(folder / name);
    }
    model.showFolder(folder / "");
    ASSERT_EQ(settledRows(),
              (std::vector<std::string>{"gap", "a002.txt 2 0", "gap", "b004.txt 4 0"}));
    model.setCurrentRow(rowOf("b004.txt"));
    const std::set<std::string> names = folder.names();

    // a002.txt becomes a001.txt first, then b004.txt meets the folder b002.txt and the first
    // rename is undone. The result is still true, since the action ran; the failure is told by a
    // message.
    ASSERT_TRUE(model.closeGaps());
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string &message = messages.messages.front();
    EXPECT_EQ(message.rfind("The levels could not be renumbered: \"b004.txt\" could not be "
                            "renamed to \"b002.txt\": ",
                            0),
              0u)
        << message;
    EXPECT_TRUE(message.ends_with(" Every file has its old name again.")) << message;
    EXPECT_EQ(folder.names(), names);
    // The names alone would not show contents that had ended up under the wrong name.
    EXPECT_EQ(readBytes(folder / "a002.txt"), sampleLevelFile(2));
    EXPECT_EQ(readBytes(folder / "b004.txt"), sampleLevelFile(4));
    EXPECT_EQ(model.currentRow(), rowOf("b004.txt"));
}

TEST_F(LevelFolderModelTest, RenumberingIsRefusedWhileAnotherActionRuns)
{
    model.showFolder(folder / "");
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.isSettled(); }, 5000));
    // The gap at 001 lies above this row, so moving up would be possible if no action were
    // running.
    model.setCurrentRow(rowOf("level002.txt"));
    const std::set<std::string> names = folder.names();
    // As from a timer in another action's message box.
    ASSERT_TRUE(document.interact([&](Level &) {
        EXPECT_FALSE(model.closeGaps());
        EXPECT_FALSE(model.moveCurrentRow(kMoveUp));
        EXPECT_FALSE(model.openFolder());
    }));
    // Refused before the question or the dialog is shown, not after the user has answered.
    EXPECT_TRUE(questions.questions.empty());
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_EQ(folder.names(), names);
}

TEST_F(LevelFolderModelTest, WhileTheQuestionIsAskedNoOtherActionRunsAndAFileChangeWaits)
{
    const std::string path = folder / "level003.txt";
    ASSERT_TRUE(document.openFile(path));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.isSettled(); }, 5000));
    const std::size_t steps = document.history().undoCount();
    // Both flags start as true, the failing value, so the test also fails if `whileAsked` is not
    // run.
    bool performed = true;
    bool reloadedInside = true;
    questions.answer = Answer::Cancel;
    questions.whileAsked = [&] {
        performed = document.perform(
            "Place", [](Level &level) { mapMouseUp(level, MouseButton::Left, 1500, 2000); });
        // Another program writes the level's file; its watch reports it within the question.
        writeBytes(path, sampleLevelFile(5));
        // Runs the event loop inside the question, giving the file watch time to report the change
        // there.
        QTest::qWait(500);
        reloadedInside = document.history().undoCount() != steps;
    };
    ASSERT_TRUE(model.closeGaps());
    EXPECT_FALSE(performed);
    EXPECT_FALSE(reloadedInside);
    // Once closeGaps() has returned, the waiting change is read as a single undo step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.history().undoCount() == steps + 1; }));
    EXPECT_EQ(document.history().undoLabel(), "Reload");
}

TEST_F(LevelFolderModelTest, ARowOpensInPlaceOfTheLevel)
{
    ASSERT_TRUE(document.openFile(folder / "level002.txt"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.isSettled(); }, 5000));
    EXPECT_FALSE(model.openRow(*rowOf("level002.txt") - 1)) << "a gap opens nothing";
    ASSERT_TRUE(model.openRow(*rowOf("level003.txt")));
    EXPECT_EQ(document.filePath(), folder / "level003.txt");
    // The level counts entries from 1 and the sample from 0, so entry 3 is index 2; X is the field
    // at index 3. level002.txt has no third entry, so the value must come from the row opened.
    EXPECT_EQ(document.level().field(3, Field::XPos), sampleLevel(3)[2][3]);
}

} // namespace
} // namespace grhw::testing
