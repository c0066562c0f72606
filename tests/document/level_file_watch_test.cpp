// The document and the world outside it: the recovery file follows the level's unsaved state,
// and another program's change to the level's file, seen while an action runs, waits for it.

#include "support/level_command_fixture.h"

#include "document/level_document.h"
#include "model/level_history.h"
#include "recovery/recovery_slot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace grhw::testing {
namespace {

using namespace std::chrono_literals;

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Processes events until `done` holds or two seconds have passed.
bool waitFor(const std::function<bool()> &done)
{
    for (int i = 0; i < 100 && !done(); ++i) {
        QTest::qWait(20);
    }
    return done();
}

class LevelFileWatchTest : public ::testing::Test
{
protected:
    void place(float x, float y)
    {
        document.perform(stepLabels::placement(document.level()),
                         [&](Level &level) { mapMouseUp(level, MouseButton::Left, x, y); });
    }
    // A level of two entries saved as `path`; false where the save failed.
    bool saveTwoEntries(const std::string &path)
    {
        place(1500, 2000);
        place(3000, 4500);
        dialogs.answer(path);
        return document.save(dialogs);
    }
    std::vector<std::string> recoveryFiles() const
    {
        std::vector<std::string> paths;
        for (const FoundRecoveryFile &found : findRecoveryFiles(recovery)) {
            paths.push_back(found.filePath);
        }
        return paths;
    }

    TempFolder folder;
    std::string recovery = folder / "recovery";
    RecordingMessagePort messages;
    LevelDocument document{messages, recovery};
    ScriptedFileDialogPort dialogs;
};

TEST_F(LevelFileWatchTest, TheRecoveryFileStandsWhileTheLevelIsUnsavedAndGoesAtANormalEnd)
{
    EXPECT_EQ(document.recoveryFilePath(), "");
    place(1500, 2000);
    place(3000, 4500);
    ASSERT_TRUE(document.waitForRecoveryWrites(2s));
    const std::string file = document.recoveryFilePath();
    ASSERT_NE(file, "");
    // Another editor sees it as a living editor's and does not offer it.
    EXPECT_TRUE(recoveryFiles().empty());

    const std::string path = folder / "001.txt";
    dialogs.answer(path);
    ASSERT_TRUE(document.save(dialogs));
    ASSERT_TRUE(document.waitForRecoveryWrites(2s));
    EXPECT_FALSE(std::filesystem::exists(file)) << "saved: nothing to recover";

    document.undo();
    ASSERT_TRUE(document.waitForRecoveryWrites(2s));
    EXPECT_TRUE(std::filesystem::exists(document.recoveryFilePath()));
    document.redo();
    ASSERT_TRUE(document.waitForRecoveryWrites(2s));
    EXPECT_EQ(document.recoveryFilePath(), "") << "back at the saved point";

    // New over unsaved work keeps that work's file; a normal end takes both.
    place(6000, 6000);
    ASSERT_TRUE(document.waitForRecoveryWrites(2s));
    const std::string before = document.recoveryFilePath();
    document.newLevel();
    place(1500, 2000);
    ASSERT_TRUE(document.waitForRecoveryWrites(2s));
    EXPECT_NE(document.recoveryFilePath(), before);
    EXPECT_TRUE(std::filesystem::exists(before));
    {
        RecordingMessagePort otherMessages;
        LevelDocument other(otherMessages, recovery);
        other.perform("Place",
                      [](Level &level) { mapMouseUp(level, MouseButton::Left, 1500, 2000); });
        ASSERT_TRUE(other.waitForRecoveryWrites(2s));
        other.abandonRecovery(); // as a crash leaves it
    }
    EXPECT_EQ(recoveryFiles().size(), 1U) << "the crashed document's file, not this one's two";
}

TEST_F(LevelFileWatchTest, AChangeSeenWhileAnActionRunsIsReadOnceTheActionHasEnded)
{
    const std::string path = folder / "001.txt";
    ASSERT_TRUE(saveTwoEntries(path));
    const std::size_t steps = document.history().undoCount();

    // An action whose event loop runs (as a message box's does) while another program writes
    // the file: the watcher reports it there, and it waits.
    bool reloadedInside = false;
    const auto otherProgram = [&] {
        writeFile(path, "1\r\n1\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n1\r\n2\r\n6000\r\n3000\r\n");
        QTest::qWait(500);
        reloadedInside = document.history().undoCount() != steps;
    };
    document.interact([&](Level &) { otherProgram(); });
    EXPECT_FALSE(reloadedInside);
    EXPECT_TRUE(document.hasPendingFileChange());
    ASSERT_TRUE(waitFor([&] { return document.history().undoCount() == steps + 1; }));
    EXPECT_EQ(document.history().undoLabel(), "Reload");
    EXPECT_EQ(document.level().field(2, Field::XPos), "6000");
    EXPECT_FALSE(document.isUnsaved());
}

TEST_F(LevelFileWatchTest, AFileWithTheRemovedLevelsInodeButOtherContentsIsNotFollowed)
{
    const std::string path = folder / "001.txt";
    ASSERT_TRUE(saveTwoEntries(path));
    QSignalSpy renamed(&document, &LevelDocument::fileRenamed);

    // The level's inode lives on under another name whose contents then change, as when a
    // file system hands a removed file's inode to a new file.
    const std::string other = folder / "other.txt";
    document.interact([&](Level &) {
        std::filesystem::create_hard_link(path, other);
        std::filesystem::remove(path);
        std::ofstream(other, std::ios::binary | std::ios::app) << "notes\n";
        QTest::qWait(300);
    });
    ASSERT_TRUE(waitFor([&] { return document.isUnsaved(); }));
    EXPECT_EQ(document.filePath(), path);
    EXPECT_EQ(renamed.count(), 0);
}

} // namespace
} // namespace grhw::testing
