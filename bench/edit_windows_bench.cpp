// Undo and Redo through the real windows (offscreen) on a level opened from a file, each next to
// the action it takes back, measured side by side in the same loop: every iteration times the
// action, then Edit > Undo, then Edit > Redo, and takes the step back once more outside the
// clock. The benchmark's time is the action's; the counters undo_us and redo_us are Undo's and
// Redo's per iteration, undo_ratio and redo_ratio their share of the action (<= 1: Undo costs
// no more than the action).
//   Placement      - a left click on the map placing the 99th entry;
//   KeystrokeRun   - five keystrokes in entry 50's Rank box, one step;
//   KeystrokeRunWithProblems - the same with the Problems list shown, on a level whose every
//                    entry has a problem, next to the same keys in a twin editor whose list is
//                    cut off from the document, side by side in each iteration;
//   KeystrokeRunWithRecovery - the same five keystrokes in an editor that keeps the recovery
//                    file of its unsaved level, next to KeystrokeRun's editor, which cannot: each
//                    iteration times both, in turns (which goes first alternates), in a level
//                    already unsaved. The time is the keeping editor's; without_us is the
//                    other's, ratio the quotient;
//   Drag           - marker 40 pressed, moved in eight steps and released elsewhere;
//   DeleteEntry    - Edit > Delete Entry of entry 2 of 99 (97 entries move down);
//   New            - File > New of the 99 entries.
// Each event is handled in full, the pending events (layout, repaints) processed, before the
// clock stops.
//
// A jump in the history list against the same steps undone one by one on the model alone:
//   HistoryJump/1000 - a click on the History panel's Start row, 1,000 steps (Rank edits and
//                      marker drops by turns, over the 99 entries) back in one action, the
//                      windows following once; each iteration also times UndoAll's 1,000 Undos
//                      on a level of its own and gives undo_all_us and ratio (the jump's share
//                      of them: <= 3 is the target);
//   UndoAll/1000     - those 1,000 Undos, one after the other, on a Level and LevelHistory with
//                      no windows.
// Working on many entries, each next to a floor timed in the same iteration (counters floor_us
// and ratio, the action's total over the floor's), from the event to the repainted windows:
//   NudgeSelection/99 - one arrow key on the map moving all 99 selected markers (Right and
//                       Left by turns), 198 field changes with their rules;
//   BoxSelect/99      - a selection rectangle drawn over all 99 markers in eight moves, from
//                       none selected;
//   MoveItemsFloor/99 - the floor of both, alone: 99 pixmap items of a bare QGraphicsScene moved
//                       by one pixel and repainted;
//   PasteEntries/98   - Edit > Paste of 98 entries into a level holding the Player, next to
//                       File > Open of a level of 99 entries.

#include "app/editor.h"
#include "files/level_file_writer.h"
#include "mapwindow/history_panel.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "model/level_loading.h"
#include "model/marker_drag.h"
#include "support/fake_ports.h"
#include "support/first_paint_watch.h"
#include "support/memory_recent_files.h"
#include "support/named_widget.h"
#include "support/next_to.h"
#include "support/sample_level.h"
#include "ui/widget_contract.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace grhw;
using Clock = std::chrono::steady_clock;
constexpr int kEntries = 99;

double secondsOf(const std::function<void()> &work)
{
    const Clock::time_point start = Clock::now();
    work();
    QApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The recovery folder of the editor made next: one of the benchmark's own, or one that cannot be
// made (a folder inside /dev/null), so that the editor keeps no recovery file and costs no more
// than one refused folder at the first change.
struct RecoveryFolder
{
    explicit RecoveryFolder(bool kept)
    {
        const QByteArray home = kept ? state.path().toLocal8Bit() : QByteArray("/dev/null/state");
        setenv("XDG_STATE_HOME", home.constData(), 1);
    }
    QTemporaryDir state;
};

// An editor with a level of `entries` opened through File > Open.
struct OpenedEditor
{
    explicit OpenedEditor(int entries, bool keepsRecovery = false)
        : OpenedEditor(grhw::testing::sampleLevel(entries), keepsRecovery)
    {
    }
    explicit OpenedEditor(const std::vector<grhw::FieldTexts> &entries, bool keepsRecovery = false)
        : recovery(keepsRecovery)
    {
        const std::string path = folder.filePath(QStringLiteral("level.txt")).toStdString();
        std::ofstream(path, std::ios::binary) << grhw::levelFileBytes(entries);
        dialogs.answerEveryDialog(path);
        editor.show();
        item(grhw::kOpenMenuItemName)->trigger();
        QApplication::processEvents();
    }

    QAction *item(const char *name)
    {
        return editor.toolsWindow().findChild<QAction *>(QString::fromLatin1(name));
    }
    grhw::MapView &view() { return editor.mapWindow().view(); }
    QWidget *mapArea() { return view().viewport(); }
    // The centre of marker `entry` in the view's pixels.
    QPointF markerCentre(int entry)
    {
        const grhw::Marker &marker = view().markerItem(entry)->marker();
        return view().viewportPoint(
            QPointF(marker.left + marker.width / 2, marker.top + marker.height / 2));
    }
    // A left click in the marker's middle: its entry becomes the current one.
    void clickMarker(int entry);

    RecoveryFolder recovery;
    QTemporaryDir folder;
    grhw::testing::RecordingMessagePort messages;
    grhw::testing::ScriptedFileDialogPort dialogs;
    grhw::testing::ScriptedQuestionPort questions;
    grhw::testing::MemoryRecentFilesStore recentFiles;
    grhw::Editor editor{messages, dialogs, questions, recentFiles, [] {}};
};

void sendMouse(QWidget *target, QEvent::Type type, const QPointF &local, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent event(type, local, target->window()->mapFromGlobal(global), global, button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void OpenedEditor::clickMarker(int entry)
{
    QWidget *target = mapArea();
    const QPointF centre = markerCentre(entry);
    sendMouse(target, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
}

// Times `action`, Undo and Redo side by side, then takes the step back for the next iteration.
void actionUndoRedo(benchmark::State &state, OpenedEditor &opened,
                    const std::function<void()> &action)
{
    QAction *undo = opened.item(grhw::kUndoMenuItemName);
    QAction *redo = opened.item(grhw::kRedoMenuItemName);
    const std::size_t steps = opened.editor.document().history().undoCount();
    double actionSeconds = 0;
    double undoSeconds = 0;
    double redoSeconds = 0;
    for (auto _ : state) {
        const double acted = secondsOf(action);
        if (opened.editor.document().history().undoCount() != steps + 1) {
            state.SkipWithError("the action was not one step");
            break;
        }
        const double undone = secondsOf([undo] { undo->trigger(); });
        const double redone = secondsOf([redo] { redo->trigger(); });
        undo->trigger();
        QApplication::processEvents();
        state.SetIterationTime(acted);
        actionSeconds += acted;
        undoSeconds += undone;
        redoSeconds += redone;
    }
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["undo_us"] = benchmark::Counter(undoSeconds * 1e6, perIteration);
    state.counters["redo_us"] = benchmark::Counter(redoSeconds * 1e6, perIteration);
    if (actionSeconds > 0) {
        state.counters["undo_ratio"] = undoSeconds / actionSeconds;
        state.counters["redo_ratio"] = redoSeconds / actionSeconds;
    }
}

void Placement(benchmark::State &state)
{
    OpenedEditor opened(98);
    QWidget *area = opened.mapArea();
    const QPointF point = opened.view().viewportPoint(QPointF(9000, 9000));
    actionUndoRedo(state, opened, [&] {
        sendMouse(area, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        sendMouse(area, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    });
}

// Entry 50's Rank box, focused: the box the keystroke benchmarks type into.
QLineEdit *focusedRankBox(OpenedEditor &opened)
{
    opened.clickMarker(50);
    auto *rank = opened.editor.toolsWindow().findChild<QLineEdit *>(
        grhw::fieldBoxName(grhw::Field::Rank, 50));
    rank->setFocus();
    return rank;
}

void typeFiveKeys(QLineEdit *rank)
{
    rank->end(false);
    QTest::keyClicks(rank, QStringLiteral("12345"));
}

void KeystrokeRun(benchmark::State &state)
{
    OpenedEditor opened(99);
    QLineEdit *rank = focusedRankBox(opened);
    actionUndoRedo(state, opened, [rank] { typeFiveKeys(rank); });
}

void KeystrokeRunWithRecovery(benchmark::State &state)
{
    OpenedEditor keeping(99, true);
    OpenedEditor plain(99, false);
    // Typing in a level that is already unsaved, whose recovery file stands: one run of typing
    // first, ended by a click, so that Undo in the loop never reaches the saved level.
    QLineEdit *keepingRank = focusedRankBox(keeping);
    QLineEdit *plainRank = focusedRankBox(plain);
    typeFiveKeys(keepingRank);
    typeFiveKeys(plainRank);
    keepingRank = focusedRankBox(keeping);
    plainRank = focusedRankBox(plain);
    QAction *keepingUndo = keeping.item(grhw::kUndoMenuItemName);
    QAction *plainUndo = plain.item(grhw::kUndoMenuItemName);
    double keptSeconds = 0;
    double plainSeconds = 0;
    bool keptFirst = true;
    for (auto _ : state) {
        double kept = 0;
        double bare = 0;
        if (keptFirst) {
            kept = secondsOf([keepingRank] { typeFiveKeys(keepingRank); });
            bare = secondsOf([plainRank] { typeFiveKeys(plainRank); });
        } else {
            bare = secondsOf([plainRank] { typeFiveKeys(plainRank); });
            kept = secondsOf([keepingRank] { typeFiveKeys(keepingRank); });
        }
        keptFirst = !keptFirst;
        // Back to where the iteration began, outside the clock.
        keepingUndo->trigger();
        plainUndo->trigger();
        QApplication::processEvents();
        state.SetIterationTime(kept);
        keptSeconds += kept;
        plainSeconds += bare;
    }
    if (keeping.editor.document().recoveryFolder().rfind("/dev/null", 0) == 0 ||
        !keeping.editor.document().waitForRecoveryWrites(std::chrono::seconds(10))) {
        state.SkipWithError("the keeping editor's recovery writes did not finish");
    }
    grhw::bench::reportNextTo(state, "without_us", plainSeconds, keptSeconds, 1e6);
}

// The sample level of 99 entries with a character that shows as nothing ending the Type of
// every entry after the Player's (whose Type Open puts right), and entry 50's Rank: 99 rows in
// the Problems list, one of which every keystroke in that Rank changes.
std::vector<grhw::FieldTexts> levelFullOfProblems()
{
    std::vector<grhw::FieldTexts> level = grhw::testing::sampleLevel(99);
    for (std::size_t i = 1; i < level.size(); ++i) {
        level[i][grhw::fieldIndex(grhw::Field::Type)] += "\u200B";
    }
    level[49][grhw::fieldIndex(grhw::Field::Rank)] += "\u200B";
    return level;
}

double keystrokeRun(QLineEdit *box)
{
    return secondsOf([box] {
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("12345"));
    });
}

// The time is the keystrokes' with the list shown; without_us is the twin's, and ratio the
// first over the second, each editor's step taken back outside the clock. The two run first by
// turns, so the machine's drift falls on both alike.
void KeystrokeRunWithProblems(benchmark::State &state)
{
    const std::vector<grhw::FieldTexts> level = levelFullOfProblems();
    OpenedEditor shown(level);
    OpenedEditor without(level);
    shown.item(grhw::kProblemsMenuItemName)->trigger();
    QObject::disconnect(&without.editor.document(), &grhw::LevelDocument::problemsChanged, nullptr,
                        nullptr);
    if (shown.editor.document().problems().size() != 99) {
        state.SkipWithError("the level does not have the problems it was made with");
        return;
    }
    std::array<QLineEdit *, 2> boxes{};
    std::array<OpenedEditor *, 2> editors = {&shown, &without};
    for (std::size_t i = 0; i < 2; ++i) {
        editors[i]->clickMarker(50);
        boxes[i] = editors[i]->editor.toolsWindow().findChild<QLineEdit *>(
            grhw::fieldBoxName(grhw::Field::Rank, 50));
    }
    const std::size_t steps = shown.editor.document().history().undoCount();
    std::array<double, 2> total{};
    bool shownFirst = true;
    for (auto _ : state) {
        std::array<double, 2> seconds{};
        for (const std::size_t i :
             shownFirst ? std::array<std::size_t, 2>{0, 1} : std::array<std::size_t, 2>{1, 0}) {
            seconds[i] = keystrokeRun(boxes[i]);
        }
        shownFirst = !shownFirst;
        if (shown.editor.document().history().undoCount() != steps + 1 ||
            without.editor.document().history().undoCount() != steps + 1) {
            state.SkipWithError("the keystrokes were not one step");
            break;
        }
        for (OpenedEditor *opened : editors) {
            opened->item(grhw::kUndoMenuItemName)->trigger();
        }
        QApplication::processEvents();
        state.SetIterationTime(seconds[0]);
        total[0] += seconds[0];
        total[1] += seconds[1];
    }
    grhw::bench::reportNextTo(state, "without_us", total[1], total[0], 1e6);
}

void Drag(benchmark::State &state)
{
    OpenedEditor opened(99);
    QWidget *area = opened.mapArea();
    actionUndoRedo(state, opened, [&opened, area] {
        const QPointF pressed = opened.markerCentre(40);
        const QPointF released = pressed + QPointF(120, -90);
        sendMouse(area, QEvent::MouseButtonPress, pressed, Qt::LeftButton, Qt::LeftButton);
        for (int move = 1; move <= 8; ++move) {
            const QPointF pointer = pressed + (released - pressed) * move / 8;
            sendMouse(area, QEvent::MouseMove, pointer, Qt::NoButton, Qt::LeftButton);
        }
        sendMouse(area, QEvent::MouseButtonRelease, released, Qt::LeftButton, Qt::NoButton);
    });
}

void DeleteEntry(benchmark::State &state)
{
    OpenedEditor opened(99);
    opened.clickMarker(2);
    QAction *deleteEntry = opened.item(grhw::kDeleteEntryMenuItemName);
    actionUndoRedo(state, opened, [deleteEntry] { deleteEntry->trigger(); });
}

void New(benchmark::State &state)
{
    OpenedEditor opened(99);
    QAction *clear = opened.item(grhw::kNewMenuItemName);
    actionUndoRedo(state, opened, [clear] { clear->trigger(); });
}

// Step `i` of the history's steps: a Rank edit or a drop of a marker, over entries 2 to 99.
void makeStep(Level &level, int i)
{
    const int entry = 2 + i % 98;
    if (i % 2 == 0) {
        level.setField(entry, Field::Rank, std::to_string(i));
    } else {
        dropMarker(level, entry, static_cast<float>(300 + 7 * i % 9000),
                   static_cast<float>(400 + 11 * i % 8000));
    }
}

// The sample level of kEntries and `steps` steps on it, with no windows.
struct ModelHistory
{
    explicit ModelHistory(int steps)
    {
        std::vector<std::string> items;
        for (const FieldTexts &entry : grhw::testing::sampleLevel(kEntries)) {
            items.insert(items.end(), entry.begin(), entry.end());
            items.emplace_back();
        }
        items.pop_back();
        loadLevel(level, items);
        history.markSaved();
        for (int i = 0; i < steps; ++i) {
            history.recordStep(i % 2 == 0 ? "Edit Rank" : "Move",
                               [this, i] { makeStep(level, i); });
        }
    }

    // Seconds for Undo of every step, one after the other; then every step redone unclocked.
    double undoAll()
    {
        const Clock::time_point start = Clock::now();
        while (history.canUndo()) {
            history.undo();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        history.jumpTo(history.stepCount());
        return seconds;
    }

    grhw::testing::RecordingMessagePort messages;
    Level level{messages};
    LevelHistory history{level};
};

void UndoAll(benchmark::State &state)
{
    ModelHistory model(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.SetIterationTime(model.undoAll());
    }
}

void HistoryJump(benchmark::State &state)
{
    const int steps = static_cast<int>(state.range(0));
    OpenedEditor opened(kEntries);
    LevelDocument &document = opened.editor.document();
    for (int i = 0; i < steps; ++i) {
        document.perform(i % 2 == 0 ? "Edit Rank" : "Move",
                         [i](Level &level) { makeStep(level, i); });
    }
    if (document.history().undoCount() != static_cast<std::size_t>(steps)) {
        state.SkipWithError("the steps were not kept");
        return;
    }
    ModelHistory model(steps);
    HistoryPanel &panel =
        grhw::testing::namedWidget<HistoryPanel>(opened.editor.mapWindow(), kHistoryPanelName);
    opened.editor.mapWindow().togglePanel(&panel);
    QListView &list = panel.list();
    double jumpSeconds = 0;
    double undoSeconds = 0;
    for (auto _ : state) {
        const QModelIndex start = list.model()->index(0, 0);
        list.scrollTo(start);
        QApplication::processEvents();
        const QPointF row = QRectF(list.visualRect(start)).center();
        const double jumped = secondsOf([&] {
            sendMouse(list.viewport(), QEvent::MouseButtonPress, row, Qt::LeftButton,
                      Qt::LeftButton);
            sendMouse(list.viewport(), QEvent::MouseButtonRelease, row, Qt::LeftButton,
                      Qt::NoButton);
        });
        if (document.history().position() != 0) {
            state.SkipWithError("the click did not jump to the start");
            break;
        }
        document.jumpTo(static_cast<std::size_t>(steps));
        QApplication::processEvents();
        const double undone = model.undoAll();
        state.SetIterationTime(jumped);
        jumpSeconds += jumped;
        undoSeconds += undone;
    }
    grhw::bench::reportNextTo(state, "undo_all_us", undoSeconds, jumpSeconds, 1e6);
}

// --- Many entries at once ---------------------------------------------------------------------

// Runs `work`, then the event loop until each of `widgets` has been painted again.
double secondsToRepaint(grhw::bench::FirstPaintWatch &painted,
                        const std::vector<const QWidget *> &widgets,
                        const std::function<void()> &work)
{
    painted.reset();
    const Clock::time_point start = Clock::now();
    work();
    const bool repainted = grhw::bench::processEventsUntil([&] {
        return std::all_of(widgets.begin(), widgets.end(),
                           [&](const QWidget *widget) { return painted.paintsOf(widget) > 0; });
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return repainted ? seconds : -1;
}

// The floor: a bare view of the map view's size over a scene of `count` pixmap items of the
// markers' size, where the sample level's markers stand, in pixels.
class PixmapItemsFloor
{
public:
    PixmapItemsFloor(QSize size, int count)
    {
        QPixmap picture(41, 43);
        picture.fill(Qt::darkRed);
        scene_.setSceneRect(0, 0, size.width(), size.height());
        for (const grhw::FieldTexts &texts : grhw::testing::sampleLevel(count)) {
            QGraphicsPixmapItem *item = scene_.addPixmap(picture);
            item->setPos(std::stod(texts[3]) / 15, (10000 - std::stod(texts[4])) / 15);
            items_.push_back(item);
        }
        view_.setFrameShape(QFrame::NoFrame);
        view_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_.resize(size);
        view_.show();
        grhw::bench::processEventsUntilAtRest(painted_, 1);
    }

    // One pixel to the right, then back, by turns; seconds to the repaint, negative if none.
    double moveAndRepaint(grhw::bench::FirstPaintWatch &painted)
    {
        const double dx = (moves_++ % 2 == 0) ? 1 : -1;
        return secondsToRepaint(painted, {view_.viewport()}, [this, dx] {
            for (QGraphicsPixmapItem *item : items_) {
                item->moveBy(dx, 0);
            }
        });
    }

private:
    grhw::bench::FirstPaintWatch painted_;
    QGraphicsScene scene_;
    QGraphicsView view_{&scene_};
    std::vector<QGraphicsPixmapItem *> items_;
    int moves_ = 0;
};

// Times `action` (seconds to its repaint) next to the floor's move, by turns first.
void nextToFloor(benchmark::State &state, PixmapItemsFloor &floor,
                 grhw::bench::FirstPaintWatch &painted, const std::function<double()> &action,
                 const std::function<void()> &reset = {})
{
    double floorSeconds = 0;
    double actionSeconds = 0;
    int iteration = 0;
    for (auto _ : state) {
        double floorTime = 0;
        double actionTime = 0;
        if (iteration++ % 2 == 0) {
            floorTime = floor.moveAndRepaint(painted);
            actionTime = action();
        } else {
            actionTime = action();
            floorTime = floor.moveAndRepaint(painted);
        }
        if (floorTime < 0 || actionTime < 0) {
            state.SkipWithError("a window was not repainted");
            break;
        }
        if (reset) {
            reset();
        }
        state.SetIterationTime(actionTime);
        floorSeconds += floorTime;
        actionSeconds += actionTime;
    }
    grhw::bench::reportNextTo(state, "floor_us", floorSeconds, actionSeconds, 1e6);
}

void MoveItemsFloor(benchmark::State &state)
{
    OpenedEditor opened(static_cast<int>(state.range(0)));
    grhw::bench::FirstPaintWatch painted;
    PixmapItemsFloor floor(opened.mapArea()->size(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const double seconds = floor.moveAndRepaint(painted);
        if (seconds < 0) {
            state.SkipWithError("the view was not repainted");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void NudgeSelection(benchmark::State &state)
{
    OpenedEditor opened(static_cast<int>(state.range(0)));
    grhw::bench::FirstPaintWatch painted;
    PixmapItemsFloor floor(opened.mapArea()->size(), static_cast<int>(state.range(0)));
    grhw::MapView &view = opened.view();
    opened.item(grhw::kSelectAllMenuItemName)->trigger();
    view.setFocus();
    grhw::bench::processEventsUntilAtRest(painted, 3);
    // The current entry is selected: its X Pos box in the Tools window changes with each press.
    const QWidget *xPos = opened.editor.toolsWindow().findChild<QLineEdit *>(
        grhw::fieldBoxName(grhw::Field::XPos, 1));
    int presses = 0;
    nextToFloor(state, floor, painted, [&] {
        const Qt::Key key = presses++ % 2 == 0 ? Qt::Key_Right : Qt::Key_Left;
        return secondsToRepaint(painted, {view.viewport(), xPos},
                                [&] { QTest::keyClick(&view, key); });
    });
}

void BoxSelect(benchmark::State &state)
{
    OpenedEditor opened(static_cast<int>(state.range(0)));
    grhw::bench::FirstPaintWatch painted;
    PixmapItemsFloor floor(opened.mapArea()->size(), static_cast<int>(state.range(0)));
    grhw::MapView &view = opened.view();
    QWidget *area = opened.mapArea();
    view.setFocus();
    grhw::bench::processEventsUntilAtRest(painted, 3);
    const QPointF from = view.viewportPoint(QPointF(50, 50));
    const QPointF to = view.viewportPoint(QPointF(9800, 9500));
    const auto selected = [&] {
        return opened.editor.document()
            .selection()
            .entries(opened.editor.document().level())
            .size();
    };
    nextToFloor(
        state, floor, painted,
        [&] {
            const double seconds = secondsToRepaint(painted, {view.viewport()}, [&] {
                sendMouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
                for (int move = 1; move <= 8; ++move) {
                    sendMouse(area, QEvent::MouseMove, from + (to - from) * move / 8, Qt::NoButton,
                              Qt::LeftButton);
                }
                sendMouse(area, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
            });
            return selected() == static_cast<std::size_t>(state.range(0)) ? seconds : -1;
        },
        [&] {
            QTest::keyClick(&view, Qt::Key_Escape);
            grhw::bench::processEventsUntilAtRest(painted, 0);
        });
}

// The text Copy gives for the sample level's entries 2 to 99.
std::string copiedSampleEntries(int entries)
{
    std::vector<grhw::FieldTexts> level = grhw::testing::sampleLevel(entries + 1);
    level.erase(level.begin());
    return grhw::levelFileBytes(level);
}

void PasteEntries(benchmark::State &state)
{
    const int pasted = static_cast<int>(state.range(0));
    OpenedEditor opened(1);
    const std::string full = opened.folder.filePath(QStringLiteral("full.txt")).toStdString();
    std::ofstream(full, std::ios::binary) << grhw::testing::sampleLevelFile(pasted + 1);
    const std::string player = opened.folder.filePath(QStringLiteral("level.txt")).toStdString();
    QGuiApplication::clipboard()->setText(QString::fromStdString(copiedSampleEntries(pasted)));
    grhw::bench::FirstPaintWatch painted;
    const QWidget *map = opened.mapArea();
    QAction *paste = opened.item(grhw::kPasteMenuItemName);
    QAction *open = opened.item(grhw::kOpenMenuItemName);
    QAction *clear = opened.item(grhw::kNewMenuItemName);
    const auto openLevel = [&](const std::string &path) {
        opened.dialogs.answer(path);
        return secondsToRepaint(painted, {map}, [open] { open->trigger(); });
    };
    const auto count = [&] {
        return opened.editor.document().level().counterCaption(grhw::Counter::EntryCount);
    };
    const std::string all = std::to_string(pasted + 1);
    double openSeconds = 0;
    double pasteSeconds = 0;
    for (auto _ : state) {
        clear->trigger();
        openLevel(player);
        grhw::bench::processEventsUntilAtRest(painted, 0);
        const double pasting = secondsToRepaint(painted, {map}, [paste] { paste->trigger(); });
        const bool pastedAll = count() == all;
        clear->trigger();
        grhw::bench::processEventsUntilAtRest(painted, 0);
        const double opening = openLevel(full);
        if (pasting < 0 || opening < 0 || !pastedAll || count() != all) {
            state.SkipWithError("the entries were not all pasted or opened");
            break;
        }
        state.SetIterationTime(pasting);
        pasteSeconds += pasting;
        openSeconds += opening;
    }
    grhw::bench::reportNextTo(state, "open_us", openSeconds, pasteSeconds, 1e6);
}

} // namespace

BENCHMARK(HistoryJump)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UndoAll)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Placement)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeRun)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeRunWithProblems)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeRunWithRecovery)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Drag)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DeleteEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(New)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveItemsFloor)->Arg(99)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(NudgeSelection)->Arg(99)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BoxSelect)->Arg(99)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PasteEntries)->Arg(98)->UseManualTime()->Unit(benchmark::kMicrosecond);
