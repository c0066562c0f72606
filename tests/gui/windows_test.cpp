// The windows as widgets: what the scenario scripts cannot see (focus order, sizes in pixels,
// the windows' own close buttons) and the file dialogs' filter.

#include "app/editor.h"
#include "app/qt_ports.h"
#include "support/fake_ports.h"

#include "levelfile/file_dialog_port.h"
#include "model/placement.h"
#include "toolswindow/single_line_validator.h"
#include "ui/widget_contract.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace grhw {
namespace {

class WindowsTest : public ::testing::Test
{
protected:
    WindowsTest() { editor.show(); }

    // The object names along the Tools window's focus chain, from Option1 once round.
    std::vector<std::string> focusOrder() const
    {
        QWidget *first =
            editor_().toolsWindow().findChild<QWidget *>(optionName(ObjectType::Player));
        std::vector<std::string> names;
        QWidget *widget = first;
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
                names.push_back(widget->objectName().toStdString());
            }
            widget = widget->nextInFocusChain();
        } while (widget != first);
        return names;
    }

    Editor &editor_() const { return const_cast<Editor &>(editor); }

    testing::RecordingMessagePort messages;
    testing::ScriptedFileDialogPort dialogs;
    int endings = 0;
    Editor editor{messages, dialogs, [this] { ++endings; }};
};

TEST_F(WindowsTest, FocusGoesFromThePaletteThroughTheShownGroupToNextThenPrev)
{
    EXPECT_EQ(editor.toolsWindow().focusWidget()->objectName(), QStringLiteral("Option1"));
    const std::vector<std::string> group1 = {"CType_1", "Rank_1", "Team_1", "ZPOS_1", "XPOS_1"};
    std::vector<std::string> expected = {"Option1", "Option2", "Option3"};
    expected.insert(expected.end(), group1.begin(), group1.end());
    expected.insert(expected.end(), {"Next", "Prev"});
    EXPECT_EQ(focusOrder(), expected);

    // Later groups take their place after the earlier ones, still before "--> Next".
    mapMouseUp(editor.level(), MouseButton::Left, 1500, 2000);
    mapMouseUp(editor.level(), MouseButton::Left, 3000, 4500);
    expected = {"Option1", "Option2", "Option3"};
    expected.insert(expected.end(), group1.begin(), group1.end());
    expected.insert(expected.end(),
                    {"CType_2", "Rank_2", "Team_2", "ZPOS_2", "XPOS_2", "Next", "Prev"});
    EXPECT_EQ(focusOrder(), expected);
}

TEST_F(WindowsTest, WindowsHaveTheLayoutsSizeInPixels)
{
    EXPECT_EQ(editor.toolsWindow().centralWidget()->size(), QSize(256, 620));
    MapWindow &map = editor.mapWindow();
    EXPECT_EQ(map.size(), QSize(659, 640));
    EXPECT_EQ(map.minimumSize(), map.maximumSize());
    // The Map window stands to the right of the Tools window, at the top.
    EXPECT_GT(map.frameGeometry().left(), editor.toolsWindow().frameGeometry().right());
    EXPECT_EQ(map.frameGeometry().top(), 0);
}

TEST_F(WindowsTest, MarkerWidgetsRoundTwipsToPixelsButKeepTheModelsValues)
{
    mapMouseUp(editor.level(), MouseButton::Left, 1000.5F, 2000);
    const auto *marker = editor.mapWindow().findChild<QWidget *>(markerName(1));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->geometry(), QRect(67, 133, 41, 43));
    EXPECT_FLOAT_EQ(marker->property(marker_property::kLeftTwips).toFloat(), 1000.5F);
    EXPECT_FLOAT_EQ(marker->property(marker_property::kTopTwips).toFloat(), 2000.0F);
}

TEST_F(WindowsTest, EitherWindowsCloseButtonEndsTheProgram)
{
    editor.toolsWindow().close();
    EXPECT_EQ(endings, 1);
    editor.mapWindow().close();
    EXPECT_EQ(endings, 2);
}

// A paste into the middle of a field keeps the text on both sides and, of the pasted text, only
// its first line; the box reports it as one edit.
TEST(SingleLineValidator, PasteKeepsItsFirstLineBetweenTheOldText)
{
    const struct
    {
        const char *pasted;
        const char *result;
    } cases[] = {{"12", "ab12cd"}, {"1\n2", "ab1cd"}, {"1\r\n", "ab1cd"}, {"\n2", "abcd"}};
    SingleLineValidator validator;
    for (const auto &c : cases) {
        QLineEdit box(QStringLiteral("abcd"));
        box.setValidator(&validator);
        box.setCursorPosition(2);
        std::vector<QString> edits;
        QObject::connect(&box, &QLineEdit::textEdited,
                         [&edits](const QString &text) { edits.push_back(text); });
        box.insert(QString::fromLatin1(c.pasted));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.result)) << c.pasted;
        EXPECT_EQ(edits.size(), 1U) << c.pasted;
    }
}

TEST(QtFileFilter, BarSeparatedPairsBecomeQtFilters)
{
    const std::vector<std::pair<std::string, QString>> cases = {
        {"Text Files (*.txt)|*.txt", QStringLiteral("Text Files (*.txt)")},
        {"Text Files|*.txt", QStringLiteral("Text Files (*.txt)")},
        {"Levels|*.txt;*.lvl|All|*.*", QStringLiteral("Levels (*.txt *.lvl);;All (*.*)")},
        {"Anything", QStringLiteral("Anything")},
    };
    for (const auto &[filter, expected] : cases) {
        EXPECT_EQ(qtFileFilter(filter), expected) << filter;
    }
}

} // namespace
} // namespace grhw
