// The windows as widgets: what the scenario scripts cannot see (focus order, sizes in pixels,
// the windows' own close buttons, the counters' room, the window states) and the message box and
// file dialog ports: their parent window, text format and filter.

#include "app/editor.h"
#include "app/qt_ports.h"
#include "mapwindow/history_panel.h"
#include "mapwindow/levels_panel.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "mapwindow/problems_panel.h"
#include "shown_editor_test.h"
#include "support/fake_ports.h"
#include "support/memory_recent_files.h"
#include "support/named_widget.h"

#include "levels/file_dialog_port.h"
#include "model/placement.h"
#include "toolswindow/single_line_validator.h"
#include "ui/widget_contract.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace grhw {
namespace {

class WindowsTest : public testing::ShownEditorTest
{
protected:
    // The object names along the Tools window's focus chain, from Option1 once round.
    std::vector<std::string> focusOrder()
    {
        QWidget *first = editor.toolsWindow().findChild<QWidget *>(optionName(ObjectType::Player));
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

    // The focus order with the boxes of `entries` between the palette and the buttons.
    static std::vector<std::string> groups(std::initializer_list<int> entries)
    {
        std::vector<std::string> names = {"Option1", "Option2", "Option3"};
        for (const int entry : entries) {
            for (const char *field : {"CType", "Rank", "Team", "ZPOS", "XPOS"}) {
                names.push_back(std::string(field) + "_" + std::to_string(entry));
            }
        }
        names.insert(names.end(), {"Next", "Prev"});
        return names;
    }
};

TEST_F(WindowsTest, FocusGoesFromThePaletteThroughTheShownGroupToNextThenPrev)
{
    EXPECT_EQ(editor.toolsWindow().focusWidget()->objectName(), QStringLiteral("Option1"));
    EXPECT_EQ(focusOrder(), groups({1}));

    // A group shown in place of a hidden one takes over its boxes; later groups take their
    // place after the earlier ones, still before "--> Next".
    mapMouseUp(editor.document().level(), MouseButton::Left, 1500, 2000);
    mapMouseUp(editor.document().level(), MouseButton::Left, 3000, 4500);
    EXPECT_EQ(focusOrder(), groups({2}));
    editor.document().level().setFieldGroupShown(1, true);
    EXPECT_EQ(focusOrder(), groups({1, 2}));
}

// A group's boxes are made when it is first shown, which need not be in the groups' order; they
// still stand in the focus order by entry number.
TEST_F(WindowsTest, GroupsShownOutOfOrderStillFollowEachOtherByNumber)
{
    Level &level = editor.document().level();
    for (int entry = 2; entry <= 4; ++entry) {
        level.createEntry(entry);
    }
    level.setFieldGroupShown(3, true);
    EXPECT_EQ(focusOrder(), groups({1, 3}));
    level.setFieldGroupShown(2, true);
    level.setFieldGroupShown(4, true);
    EXPECT_EQ(focusOrder(), groups({1, 2, 3, 4}));
    level.setFieldGroupShown(1, false);
    level.destroyEntry(3);
    EXPECT_EQ(focusOrder(), groups({1, 2, 4}));
}

// A group shown after others were, whose boxes it may take over, shows its texts as a group
// shown first does: the same pixels, the cursor at the end of each text, nothing selected. A
// line edit keeps how far it scrolled a long text from one paint to the next, so a long text
// shown before a long one is the case to catch.
TEST(FieldGroupsShownInTurn, LookAsIfShownFirst)
{
    const std::string longer(80, 'W');
    const std::string shorter(30, 'W');
    const std::vector<std::pair<std::string, std::string>> ranks = {
        {"2", "3"}, {longer, shorter}, {shorter, longer}, {longer, ""}, {"", longer}};
    // Named references rather than a structured binding: C++20 lets a lambda capture a binding,
    // clang 14 does not yet.
    for (const auto &rank : ranks) {
        const std::string &earlier = rank.first;
        const std::string &later = rank.second;
        const auto shownBox = [&earlier, &later](Editor &editor, bool earlierGroupFirst) {
            Level &level = editor.document().level();
            level.createEntry(2);
            level.createEntry(3);
            level.restoreField(2, Field::Rank, earlier);
            level.restoreField(3, Field::Rank, later);
            if (earlierGroupFirst) {
                level.setFieldGroupShown(1, false);
                level.setFieldGroupShown(2, true);
                QApplication::processEvents();
                level.setFieldGroupShown(2, false);
            }
            // Shown beside group 1 first, group 3 gets boxes of its own.
            level.setFieldGroupShown(3, true);
            level.setFieldGroupShown(1, false);
            QApplication::processEvents();
            return editor.toolsWindow().findChild<QLineEdit *>(fieldBoxName(Field::Rank, 3));
        };
        testing::RecordingMessagePort messages;
        testing::ScriptedFileDialogPort dialogs;
        testing::ScriptedQuestionPort questions;
        testing::MemoryRecentFilesStore recentFiles;
        Editor inTurn{messages, dialogs, questions, recentFiles, [] {}};
        Editor first{messages, dialogs, questions, recentFiles, [] {}};
        inTurn.show();
        first.show();
        QLineEdit *taken = shownBox(inTurn, true);
        QLineEdit *own = shownBox(first, false);
        ASSERT_NE(taken, nullptr);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(taken->text().toStdString(), later);
        EXPECT_EQ(taken->cursorPosition(), own->cursorPosition()) << earlier << " " << later;
        EXPECT_EQ(taken->hasSelectedText(), own->hasSelectedText()) << earlier << " " << later;
        EXPECT_TRUE(taken->grab().toImage() == own->grab().toImage()) << earlier << " " << later;
    }
}

// The Map window's elements that Tab reaches, in the order of its focus chain from the map (the
// map's own parts left out).
std::vector<std::string> mapFocusOrder(MapWindow &map)
{
    QWidget *first = &map.view();
    std::vector<std::string> names;
    QWidget *widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 &&
            (widget == first || !first->isAncestorOf(widget))) {
            names.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return names;
}

// The Map window's focus order runs from the map through the panels' lists as the panels stand
// below it, whichever panel was shown first.
TEST_F(WindowsTest, TheMapWindowsFocusGoesFromTheMapThroughThePanelsListsInTheirOrder)
{
    const std::vector<std::string> order = {kMapViewName, kProblemsListName, kLevelListName,
                                            kHistoryListName};
    const auto shownInTurn = [&order](Editor &shown, std::vector<const char *> panels) {
        for (const char *panel : panels) {
            shown.mapWindow().setPanelShown(
                &testing::namedWidget<QWidget>(shown.mapWindow(), panel), true);
        }
        EXPECT_EQ(mapFocusOrder(shown.mapWindow()), order);
    };
    shownInTurn(editor, {kHistoryPanelName, kLevelsPanelName, kProblemsPanelName});
    for (const bool problemsFirst : {true, false}) {
        Editor other{messages, dialogs, questions, recentFiles, [] {}};
        other.show();
        if (problemsFirst) {
            shownInTurn(other, {kProblemsPanelName, kLevelsPanelName, kHistoryPanelName});
        } else {
            shownInTurn(other, {kLevelsPanelName, kHistoryPanelName, kProblemsPanelName});
        }
    }
}

// The panels below the map share its width alike whichever was shown first, though each makes
// its contents when first shown.
TEST_F(WindowsTest, ThePanelsShareTheRowBelowTheMapAlikeWhicheverIsShownFirst)
{
    using Order = std::array<int, 3>; // Problems, Levels, History by index
    static constexpr std::array<const char *, 3> kPanels = {kProblemsPanelName, kLevelsPanelName,
                                                            kHistoryPanelName};
    const auto widthsShownInTurn = [this](Order order) {
        Editor shown{messages, dialogs, questions, recentFiles, [] {}};
        shown.show();
        std::array<QWidget *, 3> panels{};
        std::transform(kPanels.begin(), kPanels.end(), panels.begin(), [&shown](const char *name) {
            return &testing::namedWidget<QWidget>(shown.mapWindow(), name);
        });
        for (const int panel : order) {
            shown.mapWindow().setPanelShown(panels[panel], true);
            QApplication::processEvents();
        }
        std::vector<int> widths;
        for (QWidget *panel : panels) {
            widths.push_back(panel->width());
        }
        return widths;
    };
    const std::vector<int> inRowOrder = widthsShownInTurn({0, 1, 2});
    for (const int width : inRowOrder) {
        EXPECT_GT(width, 0);
    }
    for (const Order order : {Order{2, 1, 0}, Order{1, 2, 0}, Order{2, 0, 1}}) {
        EXPECT_EQ(widthsShownInTurn(order), inRowOrder) << order[0] << order[1] << order[2];
    }
}

TEST_F(WindowsTest, WindowsHaveTheLayoutsSizeInPixels)
{
    EXPECT_EQ(editor.toolsWindow().clientArea()->size(), QSize(256, 620));
    MapWindow &map = editor.mapWindow();
    // The drawing area whole at 100 %, in a window that can be resized.
    EXPECT_EQ(map.view().viewport()->size(), QSize(659, 640));
    EXPECT_EQ(map.view().zoom(), 1.0);
    EXPECT_LT(map.minimumSize().width(), 659);
    EXPECT_GT(map.maximumSize().width(), 659);
    // The Map window stands to the right of the Tools window, at the top.
    EXPECT_GT(map.frameGeometry().left(), editor.toolsWindow().frameGeometry().right());
    EXPECT_EQ(map.frameGeometry().top(), 0);
}

// Made as small as a window manager lets a person drag it, the Tools window still shows all of
// its client area and everything in it.
TEST_F(WindowsTest, TheToolsWindowCannotBeShrunkBelowItsContent)
{
    ToolsWindow &tools = editor.toolsWindow();
    tools.resize(1, 1);
    QApplication::processEvents();
    const QWidget *client = tools.clientArea();
    EXPECT_EQ(client->size(), QSize(256, 620));
    EXPECT_GE(tools.height(), client->height() + tools.menuBar()->height());
    for (const QWidget *child : client->findChildren<QWidget *>()) {
        EXPECT_TRUE(client->rect().contains(child->geometry()))
            << child->objectName().toStdString();
    }
}

TEST_F(WindowsTest, MarkerItemsStandAtTheModelsValuesInMapUnits)
{
    mapMouseUp(editor.document().level(), MouseButton::Left, 1000.5F, 2000);
    const MarkerItem *marker = editor.mapWindow().view().markerItem(1);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->pos(), QPointF(1000.5, 2000));
    EXPECT_EQ(marker->marker().width, 615.0F);
    EXPECT_EQ(marker->marker().height, 645.0F);
}

TEST_F(WindowsTest, EitherWindowsCloseButtonEndsTheProgram)
{
    editor.toolsWindow().close();
    EXPECT_EQ(endings, 1);
    editor.mapWindow().close();
    EXPECT_EQ(endings, 2);
}

TEST_F(WindowsTest, CountersHoldThreeDigitsWithoutReachingTheirNeighbours)
{
    editor.document().level().setCounter(Counter::CurrentEntry, 100);
    editor.document().level().setCounter(Counter::EntryCount, 100);
    ToolsWindow &tools = editor.toolsWindow();
    const auto geometryOf = [&tools](const char *name) {
        const auto *widget = tools.findChild<QWidget *>(QString::fromLatin1(name));
        return widget != nullptr ? widget->geometry() : QRect();
    };
    for (const char *name : {kCurrentEntryLabelName, kEntryCountLabelName}) {
        const auto *label = tools.findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QStringLiteral("100")) << name;
        EXPECT_EQ(label->font().pointSizeF(), 18.0) << name;
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                  label->contentsRect().width())
            << name;
        // The line stays where it stands in the layout.
        EXPECT_EQ(label->geometry().top(), 472) << name;
    }
    // Left to right, none overlapping: "<-- Prev", Obj, "of", NumOFObj, "--> Next".
    const QRect line[] = {geometryOf(kPrevButtonName), geometryOf(kCurrentEntryLabelName),
                          geometryOf("Label6"), geometryOf(kEntryCountLabelName),
                          geometryOf(kNextButtonName)};
    for (std::size_t i = 1; i < std::size(line); ++i) {
        EXPECT_LT(line[i - 1].right(), line[i].left()) << i;
    }
}

TEST_F(WindowsTest, AMaximizeRequestForTheToolsWindowIsTurnedBack)
{
    ToolsWindow &tools = editor.toolsWindow();
    // As a window manager asks it: through the window, not the widget.
    tools.windowHandle()->setWindowStates(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tools.isMaximized());
    EXPECT_EQ(tools.windowHandle()->windowStates(), Qt::WindowNoState);

    // Minimizing is the window's own button and stays.
    tools.windowHandle()->setWindowStates(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tools.isMinimized());
}

// The modal box or dialog that a port shows, seen from inside its own event loop and then closed.
struct ShownModal
{
    QString className;
    QWidget *parent = nullptr;
    QWindow *transientFor = nullptr;
    Qt::TextFormat textFormat = Qt::AutoText;
    QString text;
};

// The first modal box or dialog that `show` brings up, as it was while it was shown. Every box
// is closed as soon as it is up, so none is left waiting for a user.
ShownModal whileModalShown(const std::function<void()> &show)
{
    ShownModal seen;
    bool first = true;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&seen, &first] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (modal == nullptr) {
            return;
        }
        if (first) {
            first = false;
            seen.className = QString::fromLatin1(modal->metaObject()->className());
            seen.parent = modal->parentWidget();
            seen.transientFor = modal->windowHandle()->transientParent();
            if (const auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen.textFormat = box->textFormat();
                seen.text = box->text();
            }
        }
        modal->reject();
    });
    watcher.start();
    show();
    return seen;
}

class PortsTest : public WindowsTest
{
protected:
    PortsTest()
    {
        const ParentWindow parentWindow = [this] { return editor.windowForDialogs(); };
        boxes.setParentWindow(parentWindow);
        fileDialogs.setParentWindow(parentWindow);
    }

    MessageBoxPort boxes;
    QtFileDialogPort fileDialogs;
};

TEST_F(PortsTest, AMessageBoxBelongsToTheActiveEditorWindowAndShowsPlainText)
{
    const std::string name = "Could not open <h1>level001.txt<img src=\"x.png\">";
    ShownModal seen = whileModalShown([this, &name] { boxes.showMessage(name); });
    EXPECT_EQ(seen.className, QStringLiteral("QMessageBox"));
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    EXPECT_EQ(seen.text, QString::fromStdString(name));
    // Nothing active (a command right at start): the Tools window.
    EXPECT_EQ(seen.parent, &editor.toolsWindow());
    EXPECT_EQ(seen.transientFor, editor.toolsWindow().windowHandle());

    QApplication::setActiveWindow(&editor.mapWindow());
    seen = whileModalShown([this] { boxes.showMessage("placed"); });
    EXPECT_EQ(seen.parent, &editor.mapWindow());
    EXPECT_EQ(seen.transientFor, editor.mapWindow().windowHandle());
}

TEST_F(PortsTest, FileDialogsBelongToTheActiveEditorWindow)
{
    QApplication::setActiveWindow(&editor.toolsWindow());
    const char *filter = "Text Files (*.txt)|*.txt";
    std::string chosen = "unset";
    ShownModal seen = whileModalShown(
        [this, &chosen, filter] { chosen = fileDialogs.openFileName("Open", filter); });
    EXPECT_EQ(seen.className, QStringLiteral("QFileDialog"));
    EXPECT_EQ(seen.parent, &editor.toolsWindow());
    EXPECT_EQ(chosen, "");

    QApplication::setActiveWindow(&editor.mapWindow());
    seen = whileModalShown(
        [this, &chosen, filter] { chosen = fileDialogs.saveFileName("Save", filter); });
    EXPECT_EQ(seen.className, QStringLiteral("QFileDialog"));
    EXPECT_EQ(seen.parent, &editor.mapWindow());
    EXPECT_EQ(seen.transientFor, editor.mapWindow().windowHandle());
}

// The question before closing: the active window's box with the three choices, plain text, and
// Escape for Cancel.
TEST_F(PortsTest, TheQuestionBoxOffersSaveDiscardAndCancelAndEscapeCancels)
{
    QuestionBoxPort asking;
    asking.setParentWindow([this] { return editor.windowForDialogs(); });
    QApplication::setActiveWindow(&editor.mapWindow());
    QMessageBox::StandardButtons buttons;
    QStringList captions;
    QWidget *parent = nullptr;
    Qt::TextFormat format = Qt::AutoText;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        watcher.stop();
        buttons = box->standardButtons();
        captions.clear();
        for (const QAbstractButton *button : box->buttons()) {
            captions << button->text();
        }
        parent = box->parentWidget();
        format = box->textFormat();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    watcher.start();
    EXPECT_EQ(asking.ask("Save <b>them</b>?", {Answer::Save, Answer::Discard, Answer::Cancel}),
              Answer::Cancel);
    EXPECT_EQ(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(parent, &editor.mapWindow());
    EXPECT_EQ(format, Qt::PlainText);

    // Buttons of the editor's own carry their captions; Escape presses the one that keeps
    // things as they are.
    watcher.start();
    EXPECT_EQ(asking.ask("Restore it?", {Answer::Restore, Answer::Discard, Answer::Later}),
              Answer::Later);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Discard"), QStringLiteral("Later"),
                                     QStringLiteral("Restore")}));
}

// The editor's own messages through real boxes: a click on the map has its box on the Map
// window; the open of a level given at start comes from no window, so its box is the Tools
// window's, even while the Map window is the active one.
TEST(EditorMessageBoxes, BelongToTheWindowTheActionCameFrom)
{
    MessageBoxPort boxes;
    testing::ScriptedFileDialogPort dialogs;
    testing::ScriptedQuestionPort questions;
    testing::MemoryRecentFilesStore recentFiles;
    Editor editor(boxes, dialogs, questions, recentFiles, [] {});
    boxes.setParentWindow([&editor] { return editor.windowForDialogs(); });
    editor.show();
    QApplication::setActiveWindow(&editor.mapWindow());

    ShownModal seen = whileModalShown([&editor] {
        editor.start("/nonexistent folder/level001.txt");
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(seen.className, QStringLiteral("QMessageBox"));
    EXPECT_EQ(seen.parent, &editor.toolsWindow());

    QApplication::setActiveWindow(&editor.mapWindow());
    // Placing the Player sets its Type, whose rule shows a message.
    seen = whileModalShown(
        [&editor] { mapMouseUp(editor.document().level(), MouseButton::Left, 1500, 2000); });
    EXPECT_EQ(seen.text, QStringLiteral("First Entry Must Always be 1.(ie Player)"));
    EXPECT_EQ(seen.parent, &editor.mapWindow());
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
