// The Map window while unsaved work cannot be written to its recovery file: its status bar says
// so with the system's reason, a message box (through the editor's message port) says it once,
// and both go once a write succeeds.

#include "app/editor.h"
#include "support/fake_ports.h"
#include "support/memory_recent_files.h"
#include "support/temp_folder.h"

#include "model/placement.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

const std::string kTrouble = "Unsaved work is not being kept safe: Not a directory";

// XDG_STATE_HOME for the length of a test, as the editor reads it when it starts.
class StateHome
{
public:
    explicit StateHome(const std::string &path)
    {
        if (qEnvironmentVariableIsSet("XDG_STATE_HOME")) {
            before_ = qgetenv("XDG_STATE_HOME");
        }
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(path));
    }
    ~StateHome()
    {
        if (before_) {
            qputenv("XDG_STATE_HOME", *before_);
        } else {
            qunsetenv("XDG_STATE_HOME");
        }
    }
    StateHome(const StateHome &) = delete;
    StateHome &operator=(const StateHome &) = delete;

private:
    std::optional<QByteArray> before_;
};

class RecoveryTroubleWindowTest : public ::testing::Test
{
protected:
    RecoveryTroubleWindowTest() { editor.show(); }

    // A file where the state folder belongs: no recovery folder can be made under it.
    void blockStateFolder()
    {
        std::filesystem::remove_all(stateHome);
        writeBytes(stateHome, "not a folder");
    }
    // A marker placed on the map, and its recovery write done and reported.
    void place(float x, float y)
    {
        editor.document().releaseOnMap(MouseButton::Left, x, y);
        ASSERT_TRUE(editor.document().waitForRecoveryWrites(std::chrono::seconds(5)));
        QApplication::processEvents();
    }
    // The texts of the status bar's parts that show.
    std::vector<std::string> statusParts()
    {
        std::vector<std::string> parts;
        for (const QLabel *part : editor.mapWindow().statusBar()->findChildren<QLabel *>()) {
            if (part->isVisible()) {
                parts.push_back(part->text().toStdString());
            }
        }
        return parts;
    }
    bool statusSays(const std::string &text)
    {
        const std::vector<std::string> parts = statusParts();
        return std::find(parts.begin(), parts.end(), text) != parts.end();
    }
    bool anyQtMessageBox() const
    {
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<const QMessageBox *>(window) != nullptr) {
                return true;
            }
        }
        return false;
    }

    TempFolder folder;
    std::string stateHome = folder / "state";
    StateHome home{stateHome};
    RecordingMessagePort messages;
    ScriptedFileDialogPort dialogs;
    ScriptedQuestionPort questions;
    MemoryRecentFilesStore recentFiles;
    Editor editor{messages, dialogs, questions, recentFiles, [] {}};
};

TEST_F(RecoveryTroubleWindowTest, TheStatusBarSaysItWhileWritesFailAndOneBoxTellsEachRun)
{
    ASSERT_EQ(editor.document().recoveryFolder(), stateHome + "/grhw-editor/recovery");
    blockStateFolder();
    place(1500, 2000);
    EXPECT_TRUE(statusSays(kTrouble)) << ::testing::PrintToString(statusParts());
    EXPECT_EQ(messages.take(),
              (std::vector<std::string>{"First Entry Must Always be 1.(ie Player)", kTrouble}));

    place(3000, 4500);
    EXPECT_TRUE(statusSays(kTrouble));
    EXPECT_EQ(messages.take(), std::vector<std::string>{}) << "the same run of failures";

    std::filesystem::remove(stateHome);
    place(4500, 4500);
    EXPECT_FALSE(statusSays(kTrouble)) << ::testing::PrintToString(statusParts());
    EXPECT_EQ(statusParts().size(), 1U) << "the pointer and the zoom alone";
    EXPECT_EQ(messages.take(), std::vector<std::string>{});

    blockStateFolder();
    place(6000, 4500);
    EXPECT_TRUE(statusSays(kTrouble));
    EXPECT_EQ(messages.take(), std::vector<std::string>{kTrouble}) << "a new run after a success";
    EXPECT_FALSE(anyQtMessageBox());
    std::filesystem::remove(stateHome);
}

} // namespace
} // namespace grhw::testing
