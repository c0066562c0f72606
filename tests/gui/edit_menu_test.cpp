// The Edit menu as widgets, where the scenario scripts cannot look: the menu bar's order, the
// items' shortcuts, enabled states and captions, a field box's context menu, the keys in the Map
// window, and the windows' close buttons with an unsaved level.

#include "shown_editor_test.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"

#include "model/navigation.h"
#include "model/placement.h"
#include "toolswindow/field_box.h"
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

    // "Undo Place Gunner (enabled)": what the user reads on the item.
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

TEST_F(EditMenuTest, EditStandsBetweenFileAndHelpAndAloneHasShortcutsAndASeparator)
{
    QMenuBar *bar = editor.toolsWindow().menuBar();
    std::vector<std::string> menus;
    for (const QAction *menu : bar->actions()) {
        menus.push_back(menu->text().toStdString());
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"File", "Edit", "View", "Help"}));

    const QList<QAction *> edit = bar->actions()[1]->menu()->actions();
    std::vector<std::pair<std::string, QStringList>> items;
    for (const QAction *action : edit) {
        QStringList keys;
        for (const QKeySequence &key : action->shortcuts()) {
            keys << key.toString();
        }
        items.emplace_back(action->isSeparator() ? "-" : action->objectName().toStdString(), keys);
    }
    const std::vector<std::pair<std::string, QStringList>> expected = {
        {"Undo", {"Ctrl+Z"}},
        {"Redo", {"Ctrl+Shift+Z", "Ctrl+Y"}},
        {"-", {}},
        {"Cut", {"Ctrl+X"}},
        {"Copy", {"Ctrl+C"}},
        {"Paste", {"Ctrl+V"}},
        {"Duplicate", {"Ctrl+D"}},
        {"Delete_Entry", {"Del"}},
        {"-", {}},
        {"Select_All", {"Ctrl+A"}},
    };
    EXPECT_EQ(items, expected);

    for (const int other : {0, 3}) {
        for (const QAction *action : bar->actions()[other]->menu()->actions()) {
            EXPECT_FALSE(action->isSeparator());
            EXPECT_TRUE(action->shortcuts().isEmpty()) << action->text().toStdString();
        }
    }
}

TEST_F(EditMenuTest, ItemsAreEnabledOnlyWhileTheyCanDoSomethingAndNameTheStep)
{
    EXPECT_EQ(shown(kUndoMenuItemName), "Undo (disabled)");
    EXPECT_EQ(shown(kRedoMenuItemName), "Redo (disabled)");
    EXPECT_EQ(shown(kDeleteEntryMenuItemName), "Delete Entry (disabled)");

    placeAt(1500, 2000);
    EXPECT_EQ(shown(kUndoMenuItemName), "Undo Place Player (enabled)");
    EXPECT_EQ(shown(kDeleteEntryMenuItemName), "Delete Entry (disabled)"); // the Player

    placeAt(3000, 4500);
    EXPECT_EQ(shown(kUndoMenuItemName), "Undo Place Gunner (enabled)");
    EXPECT_EQ(shown(kDeleteEntryMenuItemName), "Delete Entry (enabled)");

    // Keystrokes name their field; the step shows while the run is still open.
    auto *rank = editor.toolsWindow().findChild<QLineEdit *>(fieldBoxName(Field::Rank, 2));
    ASSERT_NE(rank, nullptr);
    QTest::keyClick(rank, Qt::Key_5);
    EXPECT_EQ(shown(kUndoMenuItemName), "Undo Edit Rank (enabled)");

    item(kUndoMenuItemName)->trigger();
    EXPECT_EQ(shown(kRedoMenuItemName), "Redo Edit Rank (enabled)");
    item(kDeleteEntryMenuItemName)->trigger();
    EXPECT_EQ(shown(kUndoMenuItemName), "Undo Delete Entry (enabled)");
    EXPECT_EQ(shown(kRedoMenuItemName), "Redo (disabled)");
    EXPECT_EQ(shown(kDeleteEntryMenuItemName), "Delete Entry (disabled)"); // only the Player left

    item(kUndoMenuItemName)->trigger();
    item(kUndoMenuItemName)->trigger();
    item(kUndoMenuItemName)->trigger();
    EXPECT_EQ(shown(kUndoMenuItemName), "Undo (disabled)");
    EXPECT_EQ(shown(kRedoMenuItemName), "Redo Place Player (enabled)");
    // A disabled item ignores a click.
    item(kUndoMenuItemName)->trigger();
    EXPECT_EQ(editor.history().redoCount(), 3U);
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
    EXPECT_FALSE(editor.level().hasMarker(2));
    QTest::keyClick(&map, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(editor.level().hasMarker(2));
    QTest::keyClick(&map, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.history().undoCount(), 2U);
    QTest::keyClick(&map, Qt::Key_Delete);
    EXPECT_FALSE(editor.level().hasMarker(2));
    EXPECT_EQ(editor.level().counterCaption(Counter::EntryCount), "1");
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
    prevClick(editor.level());
    MapView &view = editor.mapWindow().view();
    const MarkerItem *marker = view.markerItem(2);
    ASSERT_NE(marker, nullptr);
    const QPointF grabbed(3300, 4800);
    sendToView(view, QEvent::MouseButtonPress, grabbed, Qt::LeftButton);
    sendToView(view, QEvent::MouseMove, grabbed + QPointF(-15000, 30000), Qt::LeftButton);
    // Far outside the map: kept at its left and bottom edge, the model not told yet.
    EXPECT_EQ(marker->pos(), QPointF(0, 8955));
    EXPECT_EQ(editor.level().field(2, Field::XPos), "3000");

    // Delete Entry while the button is held: entry 3 becomes 2, and the drag ends there.
    item(kDeleteEntryMenuItemName)->trigger();
    marker = view.markerItem(2);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->pos(), QPointF(6000, 6000));
    sendToView(view, QEvent::MouseButtonRelease, grabbed + QPointF(-15000, 30000), Qt::NoButton);
    EXPECT_EQ(editor.level().field(2, Field::XPos), "6000");
    EXPECT_EQ(marker->pos(), QPointF(6000, 6000));
    EXPECT_EQ(editor.history().undoLabel(), "Delete Entry");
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
