// The menus as widgets, where the scenario scripts cannot look: the menu bar's order, the items'
// access keys and shortcuts, the Edit items' enabled states and captions, a field box's context
// menu, the keys in the Map window, and the windows' close buttons with an unsaved level.

#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "shown_editor_test.h"

#include "model/navigation.h"
#include "model/placement.h"
#include "toolswindow/field_box.h"
#include "ui/menu_items.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grhw::testing {
namespace {

class EditMenuTest : public ShownEditorTest
{
protected:
    QAction *item(const char *name)
    {
        auto *action = editor.toolsWindow().findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    // "&Undo Place Gunner (enabled)": what the user reads on the item.
    std::string shown(const char *name)
    {
        const QAction *action = item(name);
        return action->text().toStdString() + (action->isEnabled() ? " (enabled)" : " (disabled)");
    }

    void placeAt(float x, float y)
    {
        // Through the window, so the placement is a step of the history.
        MapView &view = editor.mapWindow().view();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.viewportPoint(QPointF(x, y)).toPoint());
    }
};

// Every menu and item as the menu bar holds it: object name, caption with its access key ("&"
// before the key), shortcuts; a separator reads "-", a submenu is followed by its items.
std::vector<std::string> menuLines(const QList<QAction *> &actions, const std::string &indent = "")
{
    std::vector<std::string> lines;
    for (const QAction *action : actions) {
        if (action->isSeparator()) {
            lines.push_back(indent + "-");
            continue;
        }
        std::string line = indent + action->objectName().toStdString() + " \"" +
                           action->text().toStdString() + "\"";
        for (const QKeySequence &keys : action->shortcuts()) {
            line += " " + keys.toString(QKeySequence::PortableText).toStdString();
        }
        lines.push_back(line);
        if (action->menu() != nullptr && action->objectName() != QLatin1String("Open_Recent")) {
            const std::vector<std::string> items =
                menuLines(action->menu()->actions(), indent + "  ");
            lines.insert(lines.end(), items.begin(), items.end());
        }
    }
    return lines;
}

TEST_F(EditMenuTest, EveryMenuAndItemHasItsAccessKeyAndTheCommandsTheirShortcuts)
{
    QMenuBar *bar = editor.toolsWindow().menuBar();
    std::vector<std::string> lines;
    for (QAction *menu : bar->actions()) {
        // The menu's own object name, its title's caption.
        lines.push_back(menu->menu()->objectName().toStdString() + " \"" +
                        menu->text().toStdString() + "\"");
        const std::vector<std::string> items = menuLines(menu->menu()->actions(), "  ");
        lines.insert(lines.end(), items.begin(), items.end());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "File \"&File\"",
                         "  New \"&New\" Ctrl+N",
                         "  Save \"&Save\" Ctrl+S",
                         "  Open \"&Open\" Ctrl+O",
                         "  Open_Recent \"Open &Recent\"",
                         "  Open_Folder \"Open &Folder\u2026\"",
                         "  Close \"&Close\" Ctrl+Q",
                         "Edit \"&Edit\"",
                         "  Undo \"&Undo\" Ctrl+Z",
                         "  Redo \"&Redo\" Ctrl+Shift+Z Ctrl+Y",
                         "  -",
                         "  Cut \"Cu&t\" Ctrl+X",
                         "  Copy \"&Copy\" Ctrl+C",
                         "  Paste \"&Paste\" Ctrl+V",
                         "  Duplicate \"Dup&licate\" Ctrl+D",
                         "  Delete_Entry \"&Delete Entry\" Del",
                         "  -",
                         "  Select_All \"Select &All\" Ctrl+A",
                         "View \"&View\"",
                         "  Zoom_In \"Zoom &In\" Ctrl++ Ctrl+=",
                         "  Zoom_Out \"Zoom &Out\" Ctrl+-",
                         "  Fit_Map \"&Fit Map\" Ctrl+0",
                         "  Actual_Size \"&Actual Size\" Ctrl+1",
                         "  -",
                         "  Show_Grid \"Show &Grid\" Ctrl+G",
                         "  Snap_to_Grid \"&Snap to Grid\" Ctrl+Shift+G",
                         "  Grid_Size \"Grid Si&ze\"",
                         "    Grid_Size_150 \"&150\"",
                         "    Grid_Size_300 \"&300\"",
                         "    Grid_Size_600 \"&600\"",
                         "    Grid_Size_1500 \"1&500\"",
                         "  -",
                         "  Problems \"&Problems\" F8",
                         "  Levels \"&Levels\" F9",
                         "  History \"&History\" F7",
                         "Help \"&Help\"",
                         "  About \"&About\"",
                         "  Help_Me \"&Help Me!\" F1",
                     }));
    for (QAction *action : bar->findChildren<QAction *>()) {
        if (!action->shortcuts().isEmpty()) {
            EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut)
                << action->objectName().toStdString();
        }
    }
}

// What a person sees of a caption, and its access key, in any menu of the bar.
TEST(AccessKeyCaption, MarksTheFirstKeyAndShowsTheCaptionsOwnAmpersands)
{
    const struct
    {
        const char *caption;
        char key;
        const char *marked;
    } cases[] = {
        {"Undo Place Gunner", 'U', "&Undo Place Gunner"},
        {"Open Recent", 'R', "Open &Recent"},
        {"Help Me!", 'h', "&Help Me!"}, // the other case when the exact one is missing
        {"10 /levels/a&b.txt", '0', "1&0 /levels/a&&b.txt"}, // a file name's own '&'
        {"Undo Edit X&Y", 'U', "&Undo Edit X&&Y"},
        {"Fit Map", 'z', "Fit Map"}, // no such character: no access key
    };
    for (const auto &c : cases) {
        EXPECT_EQ(accessKeyCaption(QString::fromLatin1(c.caption), QChar(c.key)),
                  QString::fromLatin1(c.marked))
            << c.caption;
    }
}

TEST_F(EditMenuTest, ItemsAreEnabledOnlyWhileTheyCanDoSomethingAndNameTheStep)
{
    EXPECT_EQ(shown(kUndoMenuItemName), "&Undo (disabled)");
    EXPECT_EQ(shown(kRedoMenuItemName), "&Redo (disabled)");
    EXPECT_EQ(shown(kDeleteEntryMenuItemName), "&Delete Entry (disabled)");

    placeAt(1500, 2000);
    EXPECT_EQ(shown(kUndoMenuItemName), "&Undo Place Player (enabled)");
    EXPECT_EQ(shown(kDeleteEntryMenuItemName), "&Delete Entry (disabled)"); // the Player

    placeAt(3000, 4500);
    EXPECT_EQ(shown(kUndoMenuItemName), "&Undo Place Gunner (enabled)");
    EXPECT_EQ(shown(kDeleteEntryMenuItemName), "&Delete Entry (enabled)");

    // Keystrokes name their field; the step shows while the run is still open.
    auto *rank = editor.toolsWindow().findChild<QLineEdit *>(fieldBoxName(Field::Rank, 2));
    ASSERT_NE(rank, nullptr);
    QTest::keyClick(rank, Qt::Key_5);
    EXPECT_EQ(shown(kUndoMenuItemName), "&Undo Edit Rank (enabled)");

    item(kUndoMenuItemName)->trigger();
    EXPECT_EQ(shown(kRedoMenuItemName), "&Redo Edit Rank (enabled)");
    item(kDeleteEntryMenuItemName)->trigger();
    EXPECT_EQ(shown(kUndoMenuItemName), "&Undo Delete Entry (enabled)");
    EXPECT_EQ(shown(kRedoMenuItemName), "&Redo (disabled)");
    EXPECT_EQ(shown(kDeleteEntryMenuItemName), "&Delete Entry (disabled)"); // only the Player left

    item(kUndoMenuItemName)->trigger();
    item(kUndoMenuItemName)->trigger();
    item(kUndoMenuItemName)->trigger();
    EXPECT_EQ(shown(kUndoMenuItemName), "&Undo (disabled)");
    EXPECT_EQ(shown(kRedoMenuItemName), "&Redo Place Player (enabled)");
    // A disabled item ignores a click.
    item(kUndoMenuItemName)->trigger();
    EXPECT_EQ(editor.document().history().redoCount(), 3U);
}

TEST_F(EditMenuTest, AFieldBoxsContextMenuOffersNoUndoOfItsOwn)
{
    auto *box = editor.toolsWindow().findChild<FieldBox *>(fieldBoxName(Field::Type, 1));
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, QStringLiteral("ab"));
    std::unique_ptr<QMenu> menu(box->createContextMenu());
    std::vector<std::string> names;
    for (const QAction *action : menu->actions()) {
        EXPECT_FALSE(action->text().contains(QStringLiteral("Undo"), Qt::CaseInsensitive));
        EXPECT_FALSE(action->text().contains(QStringLiteral("Redo"), Qt::CaseInsensitive));
        names.push_back(action->text().toStdString());
    }
    ASSERT_FALSE(names.empty());
    EXPECT_FALSE(menu->actions().constFirst()->isSeparator());
    // The rest of the line edit's menu stays.
    for (const char *kept : {"Cu&t", "&Copy", "&Paste", "Delete", "Select All"}) {
        EXPECT_NE(std::find_if(names.begin(), names.end(),
                               [kept](const std::string &name) { return name.starts_with(kept); }),
                  names.end())
            << kept;
    }
}

TEST_F(EditMenuTest, TheKeysWorkInTheMapWindow)
{
    placeAt(1500, 2000);
    placeAt(3000, 4500);
    MapWindow &map = editor.mapWindow();
    map.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&map));

    QTest::keyClick(&map, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(editor.document().level().hasMarker(2));
    QTest::keyClick(&map, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(editor.document().level().hasMarker(2));
    QTest::keyClick(&map, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.document().history().undoCount(), 2U);
    QTest::keyClick(&map, Qt::Key_Delete);
    EXPECT_FALSE(editor.document().level().hasMarker(2));
    EXPECT_EQ(editor.document().level().counterCaption(Counter::EntryCount), "1");
}

// The pointer's events to the map's view, which keeps them while a button is held: `at` in map
// units.
void sendToView(MapView &view, QEvent::Type type, QPointF at, Qt::MouseButtons held)
{
    const QPointF local = view.viewportPoint(at);
    QMouseEvent event(type, local, view.viewport()->mapToGlobal(local), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

TEST_F(EditMenuTest, ADraggedMarkerFollowsThePointerInsideTheMapAndAChangeFromElsewhereEndsIt)
{
    placeAt(1500, 2000);
    placeAt(3000, 4500);
    placeAt(6000, 6000);
    prevClick(editor.document().level());
    MapView &view = editor.mapWindow().view();
    const MarkerItem *marker = view.markerItem(2);
    ASSERT_NE(marker, nullptr);
    const QPointF grabbed(3300, 4800);
    sendToView(view, QEvent::MouseButtonPress, grabbed, Qt::LeftButton);
    sendToView(view, QEvent::MouseMove, grabbed + QPointF(-15000, 30000), Qt::LeftButton);
    // Far outside the map: kept at its left and bottom edge, the model not told yet.
    EXPECT_EQ(marker->pos(), QPointF(0, 8955));
    EXPECT_EQ(editor.document().level().field(2, Field::XPos), "3000");

    // Delete Entry while the button is held: entry 3 becomes 2, and the drag ends there.
    item(kDeleteEntryMenuItemName)->trigger();
    marker = view.markerItem(2);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->pos(), QPointF(6000, 6000));
    sendToView(view, QEvent::MouseButtonRelease, grabbed + QPointF(-15000, 30000), Qt::NoButton);
    EXPECT_EQ(editor.document().level().field(2, Field::XPos), "6000");
    EXPECT_EQ(marker->pos(), QPointF(6000, 6000));
    EXPECT_EQ(editor.document().history().undoLabel(), "Delete Entry");
}

TEST_F(EditMenuTest, ACloseButtonAsksAboutAnUnsavedLevelAndCancelKeepsTheWindow)
{
    placeAt(1500, 2000);
    for (QWidget *window : {static_cast<QWidget *>(&editor.toolsWindow()),
                            static_cast<QWidget *>(&editor.mapWindow())}) {
        questions.answer(Answer::Cancel);
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(endings, 0);
    }
    questions.answer(Answer::Discard);
    EXPECT_TRUE(editor.mapWindow().close());
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(questions.questions.size(), 3U);
    EXPECT_EQ(questions.questions.back(),
              "The level has changes that have not been saved. Save them before closing?");
    EXPECT_EQ(questions.unexpectedQuestions, 0);
}

} // namespace
} // namespace grhw::testing
