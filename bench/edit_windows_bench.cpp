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

#include "app/editor.h"
#include "mapwindow/history_panel.h"
#include "levelfile/level_file_writer.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "model/level_loading.h"
#include "model/marker_drag.h"
#include "support/fake_ports.h"
#include "support/memory_recent_files.h"
#include "support/sample_level.h"
#include "ui/widget_contract.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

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

// An editor with a level of `entries` opened through File > Open.
struct OpenedEditor
{
    explicit OpenedEditor(int entries) : OpenedEditor(grhw::testing::sampleLevel(entries)) {}
    explicit OpenedEditor(const std::vector<grhw::FieldTexts> &entries)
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
    const std::size_t steps = opened.editor.history().undoCount();
    double actionSeconds = 0;
    double undoSeconds = 0;
    double redoSeconds = 0;
    for (auto _ : state) {
        const double acted = secondsOf(action);
        if (opened.editor.history().undoCount() != steps + 1) {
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

void KeystrokeRun(benchmark::State &state)
{
    OpenedEditor opened(99);
    opened.clickMarker(50);
    auto *rank = opened.editor.toolsWindow().findChild<QLineEdit *>(
        grhw::fieldBoxName(grhw::Field::Rank, 50));
    rank->setFocus();
    actionUndoRedo(state, opened, [rank] {
        rank->end(false);
        QTest::keyClicks(rank, QStringLiteral("12345"));
    });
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
    QObject::disconnect(&without.editor.document(), &grhw::LevelDocument::problemsChanged,
                        nullptr, nullptr);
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
    const std::size_t steps = shown.editor.history().undoCount();
    std::array<double, 2> total{};
    bool shownFirst = true;
    for (auto _ : state) {
        std::array<double, 2> seconds{};
        for (const std::size_t i : shownFirst ? std::array<std::size_t, 2>{0, 1}
                                              : std::array<std::size_t, 2>{1, 0}) {
            seconds[i] = keystrokeRun(boxes[i]);
        }
        shownFirst = !shownFirst;
        if (shown.editor.history().undoCount() != steps + 1 ||
            without.editor.history().undoCount() != steps + 1) {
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
    state.counters["without_us"] =
        benchmark::Counter(total[1] * 1e6, benchmark::Counter::kAvgIterations);
    if (total[1] > 0) {
        state.counters["ratio"] = total[0] / total[1];
    }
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
    HistoryPanel &panel = opened.editor.historyPanel();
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
    state.counters["undo_all_us"] =
        benchmark::Counter(undoSeconds * 1e6, benchmark::Counter::kAvgIterations);
    if (undoSeconds > 0) {
        state.counters["ratio"] = jumpSeconds / undoSeconds;
    }
}

} // namespace

BENCHMARK(HistoryJump)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UndoAll)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Placement)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeRun)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeRunWithProblems)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Drag)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DeleteEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(New)->UseManualTime()->Unit(benchmark::kMicrosecond);
