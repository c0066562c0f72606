// Undo and Redo through the real windows (offscreen) on a level opened from a file, each next to
// the action it takes back, measured side by side in the same loop: every iteration times the
// action, then Edit > Undo, then Edit > Redo, and takes the step back once more outside the
// clock. The benchmark's time is the action's; the counters undo_us and redo_us are Undo's and
// Redo's per iteration, undo_ratio and redo_ratio their share of the action (<= 1: Undo costs
// no more than the action).
//   Placement      - a left click on the map placing the 99th entry;
//   KeystrokeRun   - five keystrokes in entry 50's Rank box, one step;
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

#include "app/editor.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "support/fake_ports.h"
#include "support/sample_level.h"
#include "ui/widget_contract.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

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
    explicit OpenedEditor(int entries, bool keepsRecovery = false) : recovery(keepsRecovery)
    {
        const std::string path = folder.filePath(QStringLiteral("level.txt")).toStdString();
        std::ofstream(path, std::ios::binary) << grhw::testing::sampleLevelFile(entries);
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
    grhw::Editor editor{messages, dialogs, questions, [] {}};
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
    state.counters["without_us"] =
        benchmark::Counter(plainSeconds * 1e6, benchmark::Counter::kAvgIterations);
    if (plainSeconds > 0) {
        state.counters["ratio"] = keptSeconds / plainSeconds;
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

} // namespace

BENCHMARK(Placement)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeRun)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeRunWithRecovery)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Drag)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DeleteEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(New)->UseManualTime()->Unit(benchmark::kMicrosecond);
