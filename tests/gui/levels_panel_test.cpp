// The Levels panel as widgets, where the scenario scripts cannot press keys: the keys pressed in
// the panel act on the panel, never on the level's entries; Enter opens a row; Alt+Up and
// Alt+Down move one. The document follows its own file renamed by the panel.

#include "shown_editor_test.h"

#include "mapwindow/levels_panel.h"
#include "mapwindow/map_view.h"
#include "model/level.h"
#include "model/numbers.h"
#include "support/named_widget.h"
#include "support/sample_level.h"
#include "support/temp_folder.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grhw::testing {
namespace {

class LevelsPanelTest : public ShownEditorTest
{
protected:
    LevelsPanelTest()
    {
        // Levels 001 and 003 of two entries, 002 of three, 005 of four: a gap at 004.
        writeBytes(folder / "level001.txt", sampleLevelFile(2));
        writeBytes(folder / "level002.txt", sampleLevelFile(3));
        writeBytes(folder / "level003.txt", sampleLevelFile(2));
        writeBytes(folder / "level005.txt", sampleLevelFile(4));
        EXPECT_TRUE(editor.document().openFile(folder / "level002.txt"));
        messages.messages.clear();
        editor.toolsWindow()
            .findChild<QAction *>(QString::fromLatin1(kLevelsMenuItemName))
            ->trigger();
        EXPECT_TRUE(QTest::qWaitFor([this] { return panel().isSettled(); }));
    }

    LevelsPanel &panel() { return namedWidget<LevelsPanel>(editor.mapWindow(), kLevelsPanelName); }
    QTreeWidget *list() { return panel().list(); }

    int entryCount() const
    {
        return static_cast<int>(readLenient(
            const_cast<Editor &>(editor).document().level().counterCaption(Counter::EntryCount)));
    }

    // The row names, "gap" for a gap.
    std::vector<std::string> rowNames()
    {
        std::vector<std::string> names;
        for (const LevelFolderRow &row : panel().rows()) {
            names.push_back(row.isFile() ? row.name : "gap");
        }
        return names;
    }

    void pressInList(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        list()->setFocus();
        QTest::keyClick(list(), key, modifiers);
    }

    TempFolder folder;
};

TEST_F(LevelsPanelTest, DeleteAndTheClipboardKeysInThePanelNeverTouchTheEntries)
{
    editor.document().selectAll();
    const std::size_t steps = editor.document().history().undoCount();
    panel().setCurrentRow(1);
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::ControlModifier, Qt::Key_X),
          QKeyCombination(Qt::ControlModifier, Qt::Key_V),
          QKeyCombination(Qt::ControlModifier, Qt::Key_D),
          QKeyCombination(Qt::ControlModifier, Qt::Key_C)}) {
        pressInList(keys.key(), keys.keyboardModifiers());
    }
    EXPECT_EQ(entryCount(), 3);
    EXPECT_EQ(editor.document().history().undoCount(), steps);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"level001.txt", "level002.txt", "level003.txt",
                                                    "gap", "level005.txt"}));
    // The same Delete on the map deletes the selected entries, the Player's kept.
    MapView &view = editor.mapWindow().view();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(entryCount(), 1);
}

TEST_F(LevelsPanelTest, AltUpAndAltDownMoveTheCurrentRowsFileWhichTheRowFollows)
{
    panel().setCurrentRow(2); // level003.txt
    pressInList(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"level001.txt", "level002.txt", "gap",
                                                    "level004.txt", "level005.txt"}));
    EXPECT_EQ(panel().currentRow(), 3u);
    EXPECT_EQ(readBytes(folder / "level004.txt"), sampleLevelFile(2));
    panel().setCurrentRow(0);
    pressInList(Qt::Key_Up, Qt::AltModifier); // at the top: nothing
    pressInList(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(readBytes(folder / "level001.txt"), sampleLevelFile(3));
    EXPECT_EQ(readBytes(folder / "level002.txt"), sampleLevelFile(2));
    EXPECT_EQ(panel().currentRow(), 1u);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(LevelsPanelTest, TheOpenLevelsFileRenamedKeepsItsWorkAndTakesTheNewName)
{
    // Unsaved work: an entry moved.
    editor.document().selectEntries({2}, false);
    editor.document().nudgeSelection({15, 0});
    ASSERT_TRUE(editor.document().isUnsaved());
    const std::size_t steps = editor.document().history().undoCount();
    panel().setCurrentRow(1); // level002.txt, the open one
    pressInList(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(editor.document().filePath(), folder / "level001.txt");
    EXPECT_TRUE(editor.document().isUnsaved());
    EXPECT_EQ(editor.document().history().undoCount(), steps);
    EXPECT_EQ(entryCount(), 3);
    EXPECT_TRUE(questions.questions.empty());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(LevelsPanelTest, EnterOpensTheCurrentRow)
{
    panel().setCurrentRow(4);
    pressInList(Qt::Key_Return);
    EXPECT_EQ(editor.document().filePath(), folder / "level005.txt");
    EXPECT_EQ(entryCount(), 4);
    EXPECT_FALSE(editor.document().isUnsaved());
}

} // namespace
} // namespace grhw::testing
