// What a screen reader gets of the Tools window and of the map, read through Qt's accessibility
// interfaces as the platform's bridge reads them: every element's role, name, description and
// state. The events that announce changes need a platform with a screen reader's bridge:
// tests/desktop has them.

#include "shown_editor_test.h"

#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "ui/widget_contract.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grhw::testing {
namespace {

struct Element
{
    QAccessible::Role role;
    std::string name;
    std::string description;
    bool operator==(const Element &) const = default;
};

void PrintTo(const Element &element, std::ostream *out)
{
    *out << "{" << element.role << ", \"" << element.name << "\", \"" << element.description
         << "\"}";
}

// Every element under `root` a screen reader can reach, depth first, as the bridge walks them.
void collect(QAccessibleInterface *root, std::vector<Element> &elements)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (child == nullptr || child->state().invisible) {
            continue;
        }
        elements.push_back({child->role(), child->text(QAccessible::Name).toStdString(),
                            child->text(QAccessible::Description).toStdString()});
        collect(child, elements);
    }
}

class ToolsWindowAccessibility : public ShownEditorTest
{
protected:
    std::vector<Element> elements()
    {
        std::vector<Element> found;
        collect(QAccessible::queryAccessibleInterface(&editor.toolsWindow()), found);
        return found;
    }
    void placeAt(int x, int y)
    {
        MapView &view = editor.mapWindow().view();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.viewportPoint(QPointF(x, y)).toPoint());
    }
    QWidget *widget(const QString &name) { return editor.toolsWindow().findChild<QWidget *>(name); }
};

TEST_F(ToolsWindowAccessibility, EveryElementHasANameAndWhatItIsForAsItsDescription)
{
    const QAccessibleInterface *window =
        QAccessible::queryAccessibleInterface(&editor.toolsWindow());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Tools");
    EXPECT_EQ(window->text(QAccessible::Description).toStdString(),
              "The palette, the current entry's fields and the entry counter");

    const std::vector<Element> found = elements();
    const auto has = [&found](const Element &element) {
        return std::find(found.begin(), found.end(), element) != found.end();
    };
    const Element expected[] = {
        {QAccessible::Graphic, "Player picture", "How a Player marker looks on the map"},
        {QAccessible::RadioButton, "Player", "Palette: a left click on the map places the Player"},
        {QAccessible::Graphic, "Gunner picture", "How a Gunner marker looks on the map"},
        {QAccessible::RadioButton, "Gunner", "Palette: a left click on the map places a gunner"},
        {QAccessible::Graphic, "Bunker picture", "How a Bunker marker looks on the map"},
        {QAccessible::RadioButton, "Bunker", "Palette: a left click on the map places a bunker"},
        {QAccessible::StaticText, "Type", ""},
        {QAccessible::EditableText, "Type",
         "Type of entry 1: 1 the Player, 2 a gunner, 3 a bunker"},
        {QAccessible::EditableText, "Rank", "Rank of entry 1"},
        {QAccessible::EditableText, "Team", "Team of entry 1"},
        {QAccessible::EditableText, "Z Pos",
         "Z position of entry 1 in map units, up from the map's bottom edge"},
        {QAccessible::EditableText, "X Pos",
         "X position of entry 1 in map units, from the map's left edge"},
        {QAccessible::Button, "Previous entry",
         "Shows the fields of the entry before the current one"},
        {QAccessible::StaticText, "Current entry: 1",
         "The entry whose fields are shown; Next entry and Previous entry step through the "
         "entries"},
        {QAccessible::StaticText, "of", ""},
        {QAccessible::StaticText, "Entry count: 1", "How many entries the level holds"},
        {QAccessible::Button, "Next entry", "Shows the fields of the entry after the current one"},
        {QAccessible::MenuItem, "File", ""},
        {QAccessible::MenuItem, "Edit", ""},
        {QAccessible::MenuItem, "Help", ""},
    };
    for (const Element &element : expected) {
        EXPECT_TRUE(has(element)) << ::testing::PrintToString(element);
    }
    // Nothing a person can work or read is left without a name; the client area, the divider
    // and the menu bar only hold the others.
    for (const Element &element : found) {
        const bool holder = element.role == QAccessible::Client ||
                            element.role == QAccessible::Border ||
                            element.role == QAccessible::MenuBar;
        EXPECT_TRUE(holder || !element.name.empty()) << ::testing::PrintToString(element);
    }
}

TEST_F(ToolsWindowAccessibility, TheBoxesOfAnotherEntrySayWhoseTheyAre)
{
    placeAt(1500, 2000);
    placeAt(3000, 4500);
    placeAt(4500, 4500);
    auto *box = widget(fieldBoxName(Field::XPos, 3));
    ASSERT_NE(box, nullptr);
    const QAccessibleInterface *element = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), "X Pos");
    EXPECT_EQ(element->text(QAccessible::Description).toStdString(),
              "X position of entry 3 in map units, from the map's left edge");
    EXPECT_EQ(element->text(QAccessible::Value).toStdString(), "4500");
}

struct MarkerElement
{
    std::string name;
    std::string description;
    bool selected;
    bool focused;
    bool operator==(const MarkerElement &) const = default;
};

void PrintTo(const MarkerElement &marker, std::ostream *out)
{
    *out << "{\"" << marker.name << "\", \"" << marker.description << "\", selected "
         << marker.selected << ", focused " << marker.focused << "}";
}

// The map as a screen reader walks it: the view, then each marker in entry order.
class MapElements : public ToolsWindowAccessibility
{
protected:
    MapView &view() { return editor.mapWindow().view(); }
    QAccessibleInterface *mapElement() { return QAccessible::queryAccessibleInterface(&view()); }
    std::vector<MarkerElement> markers()
    {
        std::vector<MarkerElement> found;
        QAccessibleInterface *map = mapElement();
        for (int i = 0; i < map->childCount(); ++i) {
            QAccessibleInterface *marker = map->child(i);
            EXPECT_EQ(marker->role(), QAccessible::Graphic);
            EXPECT_EQ(marker->parent(), map);
            EXPECT_EQ(map->indexOfChild(marker), i);
            found.push_back({marker->text(QAccessible::Name).toStdString(),
                             marker->text(QAccessible::Description).toStdString(),
                             bool(marker->state().selected), bool(marker->state().focused)});
        }
        return found;
    }
};

TEST_F(MapElements, EveryMarkerIsAnElementOfTheMapNamedWithItsTooltipAndItsState)
{
    placeAt(1500, 2100);
    placeAt(3000, 4500);
    placeAt(4500, 4500);
    QAccessibleInterface *map = mapElement();
    EXPECT_EQ(map->role(), QAccessible::Canvas);
    EXPECT_EQ(map->text(QAccessible::Name).toStdString(), "Map");
    EXPECT_FALSE(map->text(QAccessible::Description).isEmpty());
    // Reached from the Map window as the bridge walks it.
    std::vector<Element> inWindow;
    collect(QAccessible::queryAccessibleInterface(&editor.mapWindow()), inWindow);
    EXPECT_NE(
        std::find(inWindow.begin(), inWindow.end(),
                  Element{QAccessible::Graphic, "Entry 2: Gunner, Rank 1, Team 2, X 3000, Z 5500",
                          "A marker on the map"}),
        inWindow.end());

    // The newest entry is current and the selection alone; nothing is focused while the map
    // does not have the keyboard.
    using M = MarkerElement;
    const std::string others = "A marker on the map";
    const std::string current = "The current entry's marker";
    EXPECT_EQ(markers(),
              (std::vector<M>{
                  {"Entry 1: Player, Rank 1, Team 1, X 1500, Z 7900", others, false, false},
                  {"Entry 2: Gunner, Rank 1, Team 2, X 3000, Z 5500", others, false, false},
                  {"Entry 3: Gunner, Rank 1, Team 2, X 4500, Z 5500", current, true, false},
              }));

    // On the map, Shift+Tab makes entry 2 current and selects it; its marker has the focus,
    // as the view's focused child. Its name follows its fields.
    editor.mapWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.mapWindow()));
    view().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&view(), Qt::Key_Tab, Qt::ShiftModifier);
    editor.document().editField(2, Field::Rank, "4");
    EXPECT_EQ(markers(),
              (std::vector<M>{
                  {"Entry 1: Player, Rank 1, Team 1, X 1500, Z 7900", others, false, false},
                  {"Entry 2: Gunner, Rank 4, Team 2, X 3000, Z 5500", current, true, true},
                  {"Entry 3: Gunner, Rank 1, Team 2, X 4500, Z 5500", others, false, false},
              }));
    ASSERT_NE(map->focusChild(), nullptr);
    EXPECT_EQ(map->focusChild(), map->child(1));

    // The element under a point of the screen is the marker drawn there.
    const QPoint onMarker =
        view().viewport()->mapToGlobal(view().viewportPoint(QPointF(4800, 4800)).toPoint());
    EXPECT_EQ(map->childAt(onMarker.x(), onMarker.y()), map->child(2));
    EXPECT_TRUE(map->child(2)->rect().contains(onMarker));

    // Undo of the last placement takes its element away.
    editor.document().undo();
    editor.document().undo();
    EXPECT_EQ(map->childCount(), 2);
    EXPECT_EQ(map->child(1)->text(QAccessible::Name).toStdString(),
              "Entry 2: Gunner, Rank 1, Team 2, X 3000, Z 5500");
}

// The tooltip a person hovering a marker sees: its name, as its entry stands at that moment, also
// after changes that no screen reader heard.
TEST_F(MapElements, AMarkersTooltipIsItsNameAsItsEntryNowStands)
{
    placeAt(3000, 4500);
    placeAt(4500, 4500);
    editor.document().editField(2, Field::Rank, "4");
    editor.document().editField(2, Field::XPos, "3300");
    const QPoint onMarker = view().viewportPoint(QPointF(3500, 4800)).toPoint();
    QHelpEvent hover(QEvent::ToolTip, onMarker, view().viewport()->mapToGlobal(onMarker));
    QApplication::sendEvent(view().viewport(), &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), "Entry 2: Gunner, Rank 4, Team 2, X 3300, Z 5500");
    QToolTip::hideText();
}

TEST_F(MapElements, TheStatusLineIsNamedWithItsTextAndSaysWhatItShows)
{
    auto *status = editor.mapWindow().findChild<QLabel *>(QString::fromLatin1(kMapStatusName));
    ASSERT_NE(status, nullptr);
    QTest::mouseMove(view().viewport(), view().viewportPoint(QPointF(4500, 4500)).toPoint());
    const QAccessibleInterface *element = QAccessible::queryAccessibleInterface(status);
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(),
              "Status: X: 4500  Z: 5500  Zoom: 100%");
    EXPECT_EQ(element->text(QAccessible::Description).toStdString(),
              "Where the pointer is on the map, in map units, and the zoom");
}

} // namespace
} // namespace grhw::testing
