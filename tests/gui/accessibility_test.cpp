// What a screen reader gets of the Tools window, read through Qt's accessibility interfaces as
// the platform's bridge reads them: every element's role, name and description. The events that
// announce changes need a platform with a screen reader's bridge: tests/desktop has them.

#include "shown_editor_test.h"

#include "mapwindow/map_view.h"
#include "ui/widget_contract.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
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

} // namespace
} // namespace grhw::testing
