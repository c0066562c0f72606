// The Problems list in the shown windows: a table of levels opened through File > Open, each
// giving its rows in the list and through findLevelProblems alike; View > Problems and F8, the
// status bar's count; Enter on a row; rows brought up to date in place.

#include "mapwindow/problems_panel.h"
#include "shown_editor_test.h"
#include "support/named_widget.h"
#include "support/sample_level.h"
#include "support/temp_folder.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace grhw::testing {
namespace {

// Runs the shown editor and holds the list's rows and the finder's result against texts written
// out in the tests. A test that needs a level puts it in through open(), empties the message port,
// then acts by key, mouse, menu item or document edit. The accessors look each widget up by name
// at every call, so the tests keep no widget pointers of their own. The two windows work together
// here: the list and the count stand in the Map window, the menu item and the field boxes in the
// Tools window.
class ProblemsListTest : public ShownEditorTest
{
protected:
    ProblemsPanel &panel()
    {
        return namedWidget<ProblemsPanel>(editor.mapWindow(), kProblemsPanelName);
    }
    ProblemsList &list() { return panel().list(); }
    QLabel *count() { return editor.mapWindow().findChild<QLabel *>(kProblemCountName); }
    QAction *problemsItem()
    {
        return editor.toolsWindow().findChild<QAction *>(kProblemsMenuItemName);
    }

    // File > New, then File > Open of a file holding `entries` (Open wants an empty map).
    void open(const std::vector<FieldTexts> &entries)
    {
        ASSERT_TRUE(editor.document().newLevel());
        const std::string path = folder / "level.txt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before openFile reads it. Binary mode keeps the level's bytes as they are.
        std::ofstream(path, std::ios::binary) << levelFileBytes(entries);
        ASSERT_TRUE(editor.document().openFile(path));
    }

    // Gives the top-level items in the order shown, so comparing the result checks the order as
    // well as the texts.
    std::vector<std::string> rows()
    {
        std::vector<std::string> shown;
        for (int row = 0; row < list().topLevelItemCount(); ++row) {
            shown.push_back(list().rowText(row).toStdString());
        }
        return shown;
    }

    // What findLevelProblems gives for the editor's level, as a row shows it.
    std::vector<std::string> found()
    {
        // Puts each row together from its parts, the severity word, a colon and the escaped
        // message, without asking the list.
        std::vector<std::string> shown;
        for (const LevelProblem &problem : findLevelProblems(editor.document().level())) {
            shown.push_back(std::string(severityWord(problem.severity)) + ": " +
                            shownProblemText(problem.message).toStdString());
        }
        return shown;
    }

    TempFolder folder;
};

// Errors come before warnings even within one entry: in the last case the error on Team precedes
// the warning on Rank. In the third case entry 3 stands at X 1510 and the Player at 1500, both at
// Z 8000, hence the "hidden" warning. The fourth case gives its Type an explicit length of 14,
// since the text holds a NUL: 7 bytes up to "m", 3 for U+202E in UTF-8 and 4 for "evil".
TEST_F(ProblemsListTest, ATableOfLevelsGivesTheSameRowsInTheListAndFromTheFinder)
{
    // The five texts are Type, Rank, Team, X Pos and Z Pos, in that order.
    const FieldTexts player = {"1", "1", "1", "1500", "8000"};
    const struct
    {
        const char *name;
        std::vector<FieldTexts> entries;
        // Also gives the count: an empty list means that the count must be hidden.
        std::vector<std::string> expected;
    } cases[] = {
        {"a good level", sampleLevel(12), {}},
        {"the Player alone",
         {player},
         {"error: the level holds 1 entry; a level needs the Player and at least one more"}},
        {"rule findings before warnings, each in entry order",
         {player, {"2", "0", "1", "3000", "5500"}, {"3", "1", "2", "1510", "8000"}},
         {"error: entry 2, Rank: \"0\": Only Support numbers great than 1. Well actual it just "
          "doesn't support 0 (because it causes the game to try and divide by zero) and to tell "
          "the truth I have not tried negatives",
          "error: entry 2, Team: \"1\": Enemy must be on different team form the Player. "
          "Otherwise you can't shot each other (\"1\" would become \"2\")",
          "warning: Entry 1 is hidden under entry 3."}},
        {"control, bidirectional and invisible characters shown as escapes",
         {player,
          {std::string("3\0\x1B[31m\u202E"
                       "evil",
                       14),
           "1", "2", "\u202E0005", "5500"},
          {"2", "1\u200B\uFEFF", "2", "6000", "4000\x7F"}},
         {"warning: entry 2, Type: \"3\\x00\\x1B[31m\\u202Eevil\": holds characters that a text "
          "box does not show as themselves: U+0000, U+001B, U+202E",
          "warning: entry 2, X Pos: \"\\u202E0005\": holds a character that a text box does not "
          "show as itself: U+202E",
          "warning: entry 3, Rank: \"1\\u200B\\uFEFF\": holds characters that a text box does "
          "not show as themselves: U+200B, U+FEFF",
          "warning: entry 3, Z Pos: \"4000\\x7F\": holds a character that a text box does not "
          "show as itself: U+007F"}},
        {"an enemy on the Player's team 2, and a C1 control escaped as grhw-level check prints it",
         {{"1", "1", "2", "1500", "8000"}, {"2", "1\u0085", "2", "3000", "5500"}},
         {"error: entry 2, Team: \"2\": Enemy must be on different team form the Player. "
          "Otherwise you can't shot each other",
          "warning: entry 2, Rank: \"1\\u0085\": holds a character that a text box does not "
          "show as itself: U+0085"}},
    };
    // One editor serves all the cases, so rows left over from the case before would show up as a
    // failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.entries);
        messages.take();
        EXPECT_EQ(rows(), c.expected);
        // Both sides are held against the written texts, not against each other, so a mistake they
        // share still fails.
        EXPECT_EQ(found(), c.expected);
        const std::size_t problems = c.expected.size();
        EXPECT_EQ(count()->isVisible(), problems > 0) << count()->text().toStdString();
        // The text is checked only while the count shows; one row must read "1 problem", three "3
        // problems".
        if (problems > 0) {
            EXPECT_EQ(count()->text().toStdString(),
                      std::to_string(problems) + (problems == 1 ? " problem" : " problems"));
            EXPECT_EQ(count()->accessibleName(), count()->text());
        }
    }
}

TEST_F(ProblemsListTest, F8ShowsTheListWithTheKeyboardFocusAndHidesItAgain)
{
    QApplication::setActiveWindow(&editor.toolsWindow());
    EXPECT_TRUE(panel().isHidden()) << "hidden at start";
    EXPECT_FALSE(problemsItem()->isChecked());
    QTest::keyClick(&editor.toolsWindow(), Qt::Key_F8);
    // isVisible() is true only if the panel and the window around the list are shown too.
    EXPECT_TRUE(list().isVisible());
    EXPECT_TRUE(problemsItem()->isChecked());
    // Activation may arrive later through the event loop, and focusWidget() tells only of the
    // active window, so the wait must come before the focus check.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor.mapWindow()));
    EXPECT_EQ(QApplication::focusWidget(), &list());
    EXPECT_EQ(panel().accessibleName(), QStringLiteral("Problems"));
    EXPECT_EQ(list().accessibleName(), QStringLiteral("Problems"));
    // This time the key goes to the list in the Map window: F8 has to work from either window.
    QTest::keyClick(&list(), Qt::Key_F8);
    EXPECT_TRUE(panel().isHidden());
    EXPECT_FALSE(problemsItem()->isChecked());
}

TEST_F(ProblemsListTest, AClickOnTheCountShowsTheList)
{
    open({{"1", "1", "1", "1500", "8000"}});
    messages.take();
    ASSERT_TRUE(count()->isVisible());
    EXPECT_EQ(count()->text(), QStringLiteral("1 problem"));
    QTest::mouseClick(count(), Qt::LeftButton);
    EXPECT_TRUE(list().isVisible());
    EXPECT_TRUE(problemsItem()->isChecked());
    // The click has already checked the item, so triggering it unchecks it and hides the panel.
    problemsItem()->trigger();
    EXPECT_TRUE(panel().isHidden()) << "the menu item hides what the count showed";
}

TEST_F(ProblemsListTest, EnterOnARowFocusesTheFieldWithItsTextSelected)
{
    std::vector<FieldTexts> level = sampleLevel(30);
    // Index 24 is entry 25, as entries count from 1. It is the one faulty field among 30 entries,
    // so the list has a single row.
    level[24][fieldIndex(Field::ZPos)] = "\u202E0005";
    open(level);
    messages.take();
    problemsItem()->trigger();
    ASSERT_EQ(list().topLevelItemCount(), 1);
    // Enter acts on the current row, so one is made current first.
    list().setCurrentItem(list().topLevelItem(0));
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(editor.document().level().counterCaption(Counter::CurrentEntry), "25");
    EXPECT_EQ(editor.document().selection().entries(editor.document().level()),
              std::vector<int>{25});
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor.toolsWindow()));
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), fieldBoxName(Field::ZPos, 25));
    EXPECT_EQ(box->selectedText(), box->text());
    // Without this, an empty box would pass the check above, with nothing selected.
    EXPECT_FALSE(box->text().isEmpty());
}

// A keystroke that changes one entry's problems touches that entry's rows alone: the others
// are the very items they were.
TEST_F(ProblemsListTest, RowsOfEntriesAStepLeftAloneAreKeptAsTheyWere)
{
    std::vector<FieldTexts> level = sampleLevel(20);
    // Starts at 1 to leave the Player alone: entries 2 to 20 get one warning each, 19 rows in all.
    for (std::size_t i = 1; i < level.size(); ++i) {
        level[i][fieldIndex(Field::Type)] += "\u200B";
    }
    open(level);
    messages.take();
    ASSERT_EQ(list().topLevelItemCount(), 19);
    // Keeps the item pointers, since equal texts would not show whether a row had been rebuilt.
    std::vector<QTreeWidgetItem *> before;
    for (int row = 0; row < 19; ++row) {
        before.push_back(list().topLevelItem(row));
    }
    // Entry 10 keeps its warning and gains an error, which goes above all the warnings: 19 rows
    // become 20, and each old row moves down by one.
    ASSERT_TRUE(editor.document().editField(10, Field::Rank, "1,"));
    ASSERT_EQ(list().topLevelItemCount(), 20);
    EXPECT_EQ(list().rowText(0).toStdString(),
              "error: entry 10, Rank: \"1,\": Save refuses it: the text holds a comma, which "
              "would split it in two when the level is opened again");
    for (int row = 0; row < 19; ++row) {
        EXPECT_EQ(list().topLevelItem(row + 1), before[static_cast<std::size_t>(row)]) << row;
    }
    // The list updated in place must equal a fresh search of the whole level.
    EXPECT_EQ(rows(), found());
}

} // namespace
} // namespace grhw::testing
