// The History panel's list as widgets, where the scenario scripts cannot look: it matches the
// history after every kind of change, with only the changed rows touched, the oldest rows dropped
// at the history's limit, F7 and Enter; the grid as drawn; the grid's settings remembered from
// one editor's start to the next.

#include "shown_editor_test.h"
#include "support/named_widget.h"

#include "app/grid_settings.h"
#include "mapwindow/history_panel.h"
#include "mapwindow/map_view.h"
#include "render/marker_drawing.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grhw::testing {
namespace {

// Watches the list's model through its signals while a test changes the level through the
// document. Comparing rows() with expectedRows() shows that the content is right; the three
// counters show how it got there, since a panel that rebuilt its list would have the same rows but
// higher counts.
class HistoryPanelTest : public ShownEditorTest
{
protected:
    // The editor of the base class is already built here and its list already holds the "Start"
    // row, so the counters leave that row out.
    HistoryPanelTest()
    {
        const QAbstractItemModel *model = list().model();
        // Both ends of the range are included: first 3 and last 3 is one row.
        QObject::connect(
            model, &QAbstractItemModel::rowsInserted,
            [this](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
        QObject::connect(
            model, &QAbstractItemModel::rowsRemoved,
            [this](const QModelIndex &, int first, int last) { removed += last - first + 1; });
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }

    QListView &list()
    {
        return namedWidget<HistoryPanel>(editor.mapWindow(), kHistoryPanelName).list();
    }

    // The rows as the panel holds them: "label", "label <-", "label (redo)".
    std::vector<std::string> rows()
    {
        // Reads the model's roles and not the painted list, so it works while the panel is hidden.
        // The accessible description tells which row is current and which are redo rows.
        const QAbstractItemModel &model = *list().model();
        std::vector<std::string> lines;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            const QString description = index.data(Qt::AccessibleDescriptionRole).toString();
            std::string line = index.data().toString().toStdString();
            if (description == QLatin1String(kHistoryCurrentRowDescription)) {
                line += " <-";
                // Checked here so that each test calling rows() also checks that the current row
                // stands out to the eye.
                EXPECT_TRUE(index.data(Qt::FontRole).value<QFont>().bold()) << line;
            } else if (description == QLatin1String(kHistoryRedoRowDescription)) {
                line += " (redo)";
            }
            lines.push_back(line);
        }
        return lines;
    }

    // The rows the history says there should be, from its own list of steps.
    std::vector<std::string> expectedRows()
    {
        // Row 0 is the level before the first step and row n the level after n steps, so the
        // current row's number equals undoCount(). With five labels and an undoCount of 3, row 3
        // gets the arrow and rows 4 and 5 are redo rows.
        const LevelHistory &history = editor.document().history();
        std::vector<std::string> lines = {"Start"};
        for (const std::string &label : history.labels()) {
            lines.push_back(label);
        }
        // An open run counts in undoCount() but not yet in position() or labels(). At position 2
        // of five steps the count is 3: the list is cut to "Start" and two steps, which drops the
        // redo rows, and the run's label becomes row 3, the current one.
        if (history.undoCount() > history.position()) { // an open edit run
            lines.resize(history.position() + 1);
            lines.push_back(history.undoLabel());
        }
        for (std::size_t row = 0; row < lines.size(); ++row) {
            if (row == history.undoCount()) {
                lines[row] += " <-";
            } else if (row > history.undoCount()) {
                lines[row] += " (redo)";
            }
        }
        return lines;
    }

    // Performs one named step. `entry` is the value written to the Rank of entry 1, so different
    // numbers make each step a real change.
    void step(const std::string &label, int entry)
    {
        editor.document().perform(label, [entry](Level &level) {
            level.setField(1, Field::Rank, std::to_string(entry));
        });
    }

    // Running totals since the fixture was built; no test sets them back.
    int inserted = 0;
    int removed = 0;
    int resets = 0;
};

TEST_F(HistoryPanelTest, RowsFollowStepsUndoRedoJumpsAndEditRunsTouchingOnlyWhatChanged)
{
    EXPECT_EQ(rows(), std::vector<std::string>{"Start <-"});
    for (int i = 1; i <= 5; ++i) {
        step("Step " + std::to_string(i), i);
    }
    EXPECT_EQ(rows(), expectedRows());
    EXPECT_EQ(inserted, 5);

    editor.document().undo();
    editor.document().undo();
    EXPECT_EQ(rows(), expectedRows());
    // Two undos of five steps leave row 3 current, so row 4 is the first to redo.
    EXPECT_EQ(rows()[4], "Step 4 (redo)");
    editor.document().jumpTo(1);
    EXPECT_EQ(rows(), expectedRows());
    editor.document().redo();
    EXPECT_EQ(rows(), expectedRows());
    // Undo, redo and jumps change only the marks on the rows, so the counts stay as they were
    // after the five steps.
    EXPECT_EQ(inserted, 5);
    EXPECT_EQ(removed, 0);

    // Typing: the run is a row of its own at once, and Redo's rows go.
    editor.document().editField(1, Field::Team, "7");
    EXPECT_EQ(rows(), expectedRows());
    EXPECT_EQ(rows().back(), "Edit Team <-");
    editor.document().editField(1, Field::Team, "78");
    editor.document().interact(); // the run ends: it stays as the newest step
    EXPECT_EQ(rows(), expectedRows());
    // The jump to 1 and the redo left position 2, so "Start", two steps and the edit remain; steps
    // 3 to 5 went when the typing began.
    EXPECT_EQ(rows().size(), 4U);

    // A click on a row (and Enter on it) takes the level there.
    editor.mapWindow().setPanelShown(
        &namedWidget<HistoryPanel>(editor.mapWindow(), kHistoryPanelName), true);
    // Lets the panel, just shown, be laid out, as the click below needs the row's real rectangle.
    QApplication::processEvents();
    const QModelIndex start = list().model()->index(0, 0);
    // visualRect() is in the viewport's coordinates, so the click goes to the viewport and not to
    // the list around it.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier,
                      list().visualRect(start).center());
    EXPECT_EQ(editor.document().history().position(), 0U);
    EXPECT_EQ(rows(), expectedRows());
    list().setCurrentIndex(list().model()->index(2, 0));
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(editor.document().history().position(), 2U);
    EXPECT_EQ(editor.document().history().stepCount(), 3U) << "the history stays as it was";
    EXPECT_EQ(resets, 0);
}

TEST_F(HistoryPanelTest, TheOldestRowsGoWhenTheHistoryDropsItsOldestSteps)
{
    const auto limit = static_cast<int>(LevelHistory::kDefaultLimit);
    // Three steps more than the history holds: whatever the limit, steps 1 to 3 are dropped and
    // "Start" stays, so row 1 is "Step 4".
    for (int i = 1; i <= limit + 3; ++i) {
        step("Step " + std::to_string(i), i);
    }
    const std::vector<std::string> shown = rows();
    EXPECT_EQ(shown, expectedRows());
    ASSERT_EQ(shown.size(), LevelHistory::kDefaultLimit + 1);
    EXPECT_EQ(shown[1], "Step 4");
    EXPECT_EQ(shown.back(), "Step " + std::to_string(limit + 3) + " <-");
    // One row taken out for each step dropped; a rebuilt list would count far more.
    EXPECT_EQ(removed, 3);
}

TEST_F(HistoryPanelTest, F7ShowsThePanelWithTheKeyboardFocusAndHidesIt)
{
    QWidget &panel = namedWidget<HistoryPanel>(editor.mapWindow(), kHistoryPanelName);
    EXPECT_TRUE(panel.isHidden());
    // The menu item belongs to the Tools window though the panel sits in the Map window, so F7 is
    // tried from both.
    QAction *item = editor.toolsWindow().findChild<QAction *>(kHistoryMenuItemName);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F7));
    ToolsWindow &tools = editor.toolsWindow();
    tools.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tools));
    QTest::keyClick(&tools, Qt::Key_F7);
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(item->isChecked());
    // focusWidget() speaks for the active window only, so the Map window must have become active
    // before the focus is compared.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.mapWindow()));
    EXPECT_EQ(QApplication::focusWidget(), &list());
    QTest::keyClick(&list(), Qt::Key_F7);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(item->isChecked());
}

// Reads one pixel of the map as painted. Pending repaints run first, and RGB32 makes each pixel
// opaque, so it compares equal to QColor::rgb(). The map point must lie inside the viewport.
QRgb pixelAt(MapView &view, QPointF mapPoint)
{
    QApplication::processEvents();
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = view.viewportPoint(mapPoint).toPoint();
    return shown.pixel(at);
}

using GridTest = ShownEditorTest;

TEST_F(GridTest, LinesThroughTheGridPointsUnderTheMarkersWhileShown)
{
    MapView &view = editor.mapWindow().view();
    const QRgb background = kMapBackground.rgb();
    const QPointF onLine(1200, 2250); // a vertical line at 600 and at 300, not at 1500
    const QPointF betweenLines(1290, 2290);
    EXPECT_EQ(pixelAt(view, onLine), background) << "no grid at first";

    // The values are shown, snap and size, in that order.
    view.setGrid({true, false, 600});
    const QRgb line = pixelAt(view, onLine);
    EXPECT_NE(line, background);
    EXPECT_GT(qGray(line), 160) << "a light line";
    EXPECT_EQ(pixelAt(view, betweenLines), background);
    view.setGrid({true, false, 1500});
    // 1200 is no multiple of 1500, so the line seen there at size 600 must be gone.
    EXPECT_EQ(pixelAt(view, onLine), background);
    EXPECT_EQ(pixelAt(view, QPointF(1500, 2290)), line);

    // A marker covers the lines.
    editor.document().releaseOnMap(MouseButton::Left, 1400, 2200);
    // The click puts the marker's top left corner at 1400, 2200. It is 41 by 43 pixels of 15 map
    // units, so it reaches to 2015, 2845 and covers this point.
    EXPECT_NE(pixelAt(view, QPointF(1500, 2290)), line);
}

// Two editors one after the other, as two starts of the program: the second finds the grid as
// the first left it, in the editor's settings file of the configuration folder.
TEST(GridSettings, RememberedFromOneStartToTheNext)
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/grhw-editor/grhw-editor.conf");
    // Both checks come before the removal below, which writes: with XDG_CONFIG_HOME unset the test
    // ends before any settings are changed.
    ASSERT_TRUE(qEnvironmentVariable("XDG_CONFIG_HOME").size() > 0);
    ASSERT_TRUE(file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << "never the user's";
    openEditorSettings()->remove(QStringLiteral("Grid")); // as on the first start ever
    MemoryRecentFilesStore recentFiles;
    RecordingMessagePort messages;
    ScriptedFileDialogPort dialogs;
    ScriptedQuestionPort questions;
    const auto item = [](Editor &editor, const QString &name) {
        return editor.toolsWindow().findChild<QAction *>(name);
    };
    {
        // Each editor lives in a block of its own and is gone before the next is built, as with
        // separate starts of the program.
        Editor first(messages, dialogs, questions, recentFiles, [] {});
        EXPECT_EQ(first.mapWindow().view().grid(), GridOptions{});
        EXPECT_TRUE(item(first, gridSizeMenuItemName(600))->isChecked());
        item(first, kShowGridMenuItemName)->trigger();
        item(first, kSnapToGridMenuItemName)->trigger();
        item(first, gridSizeMenuItemName(1500))->trigger();
    }
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    {
        Editor second(messages, dialogs, questions, recentFiles, [] {});
        EXPECT_EQ(second.mapWindow().view().grid(), (GridOptions{true, true, 1500}));
        EXPECT_TRUE(item(second, kShowGridMenuItemName)->isChecked());
        EXPECT_TRUE(item(second, kSnapToGridMenuItemName)->isChecked());
        EXPECT_TRUE(item(second, gridSizeMenuItemName(1500))->isChecked());
        // The sizes exclude one another: choosing 1500 took the mark from 600.
        EXPECT_FALSE(item(second, gridSizeMenuItemName(600))->isChecked());
        item(second, kSnapToGridMenuItemName)->trigger();
    }
    {
        Editor third(messages, dialogs, questions, recentFiles, [] {});
        // Turning a switch off is remembered as well, and the other two settings are kept.
        EXPECT_EQ(third.mapWindow().view().grid(), (GridOptions{true, false, 1500}));
    }

    // Values no editor writes (a file edited by hand) read as the defaults.
    {
        const std::unique_ptr<QSettings> settings = openEditorSettings();
        // Read loosely, "yes" and 1 would both count as true and turn the grid and the snapping
        // on. The defaults have both off, so only a strict reading passes; 700 must likewise give
        // way to the default size.
        settings->setValue(QStringLiteral("Grid/shown"), QStringLiteral("yes"));
        settings->setValue(QStringLiteral("Grid/snap"), 1);
        settings->setValue(QStringLiteral("Grid/size"), 700);
        // Written out now, so that the fourth editor reads these values.
        settings->sync();
    }
    Editor fourth(messages, dialogs, questions, recentFiles, [] {});
    EXPECT_EQ(fourth.mapWindow().view().grid(), GridOptions{});
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace grhw::testing
