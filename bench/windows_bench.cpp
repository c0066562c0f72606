// File > Open of a 100-entry level through the real windows (offscreen), from the moment the
// open dialog gives its answer to the moment the last marker has been painted, next to its
// floor: a bare Qt window that creates and shows 100 picture labels of the markers' size; and
// the floor with the 500 hidden text boxes of the field groups added. Each run's windows are
// made afresh and left to come to rest (painted, and repainted for becoming active or not)
// before the clock starts.

#include "app/editor.h"
#include "support/fake_ports.h"
#include "support/first_paint_watch.h"
#include "support/memory_recent_files.h"
#include "support/sample_level.h"
#include "ui/widget_contract.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string writeSampleLevel(const QTemporaryDir &folder)
{
    const std::string path = folder.filePath(QStringLiteral("level.txt")).toStdString();
    std::ofstream(path, std::ios::binary) << grhw::testing::sampleLevelFile(kEntries);
    return path;
}

// The floor's marker i: a picture label on a grid over the map.
void addMarkerLabel(QWidget &window, const QPixmap &picture, int i)
{
    auto *marker = new QLabel(&window);
    marker->setPixmap(picture);
    marker->setGeometry(20 + 60 * (i % 10), 20 + 60 * (i / 10), 41, 43);
    marker->show();
}

// Waits until all kEntries marker labels on the window have been painted and takes the time
// from `start` as the iteration's; false when they never are.
bool timeUntilMarkersPainted(benchmark::State &state, const grhw::bench::FirstPaintWatch &painted,
                             const QWidget &window, Clock::time_point start)
{
    const bool shown = grhw::bench::processEventsUntil(
        [&] { return painted.paintedLabelsOn(&window) == kEntries; });
    state.SetIterationTime(secondsSince(start));
    return shown;
}

void BareQtMarkers(benchmark::State &state)
{
    grhw::bench::FirstPaintWatch painted;
    QPixmap picture(41, 43);
    picture.fill(Qt::darkGreen);
    for (auto _ : state) {
        QWidget window;
        window.setFixedSize(659, 640);
        window.show();
        if (!grhw::bench::processEventsUntilAtRest(painted, 1)) {
            state.SkipWithError("the window was never painted, or never came to rest");
            break;
        }
        painted.reset();

        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kEntries; ++i) {
            addMarkerLabel(window, picture, i);
        }
        if (!timeUntilMarkersPainted(state, painted, window, start)) {
            state.SkipWithError("not every label was painted");
            break;
        }
    }
}

// What the Tools window adds to the floor: one group of five text boxes per entry, created
// hidden on a second window and given its texts, as the stacked field groups are.
void BareQtMarkersAndHiddenBoxes(benchmark::State &state)
{
    grhw::bench::FirstPaintWatch painted;
    QPixmap picture(41, 43);
    picture.fill(Qt::darkGreen);
    const std::vector<grhw::FieldTexts> level = grhw::testing::sampleLevel(kEntries);
    for (auto _ : state) {
        QWidget tools;
        tools.resize(256, 644);
        tools.show();
        QWidget window;
        window.setFixedSize(659, 640);
        window.show();
        if (!grhw::bench::processEventsUntilAtRest(painted, 2)) {
            state.SkipWithError("the windows were never painted, or never came to rest");
            break;
        }
        painted.reset();

        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kEntries; ++i) {
            for (std::size_t field = 0; field < 5; ++field) {
                auto *box = new QLineEdit(&tools);
                box->hide();
                box->setGeometry(80, 20 + 30 * static_cast<int>(field), 160, 25);
                box->setText(QString::fromStdString(level[static_cast<std::size_t>(i)][field]));
            }
            addMarkerLabel(window, picture, i);
        }
        if (!timeUntilMarkersPainted(state, painted, window, start)) {
            state.SkipWithError("not every label was painted");
            break;
        }
    }
}

void EditorOpen(benchmark::State &state)
{
    const QTemporaryDir folder;
    // The user picks the level file; the moment the dialog is answered starts the clock.
    grhw::testing::ScriptedFileDialogPort dialog;
    dialog.answerEveryDialog(writeSampleLevel(folder));
    grhw::testing::RecordingMessagePort messages;
    grhw::testing::ScriptedQuestionPort questions;
    grhw::bench::FirstPaintWatch painted;
    for (auto _ : state) {
        grhw::testing::MemoryRecentFilesStore recentFiles;
        grhw::Editor editor(messages, dialog, questions, recentFiles, [] {});
        editor.show();
        if (!grhw::bench::processEventsUntilAtRest(painted, 2)) {
            state.SkipWithError("the windows were never painted, or never came to rest");
            break;
        }
        painted.reset();
        messages.messages.clear();
        dialog.requests.clear();
        QAction *open =
            editor.toolsWindow().findChild<QAction *>(QString::fromLatin1(grhw::kOpenMenuItemName));
        if (open == nullptr) {
            state.SkipWithError("no File > Open");
            break;
        }

        open->trigger();
        const bool shown = timeUntilMarkersPainted(state, painted, editor.mapWindow(),
                                                   dialog.requests.back().askedAt);
        // Entry 1's type always changes from its start text, and its rule says so once.
        if (!shown || messages.messages.size() != 1) {
            state.SkipWithError("the level did not load cleanly");
            break;
        }
    }
}

} // namespace

BENCHMARK(BareQtMarkers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareQtMarkersAndHiddenBoxes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EditorOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
