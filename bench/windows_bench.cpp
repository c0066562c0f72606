// File > Open of a 100-entry level through the real windows (offscreen), from the moment the
// open dialog gives its answer to the moment the map showing its markers has been painted, next
// to its floor: a bare Qt window that creates and shows 100 picture labels of the markers' size;
// and the floor with the 500 hidden text boxes of the field groups added. Each run's windows are
// made afresh and left to come to rest (painted, and repainted for becoming active or not)
// before the clock starts.
//
// The Levels panel listing a folder of 999 level files of 100 entries, from the folder shown to
// every row's counts known (the pictures, drawn after the counts, not waited for), next to the
// shared checks of `grhw-level check` over the same folder: each benchmark once, in one run.
//
// A zoom step and a pan of the Map window's view with 100 markers in view, from the key press or
// the pointer's move to the repainted view, each side by side with a floor that paints the same
// 100 pictures, scaled, with QPainter into a bare widget of the view's size.

#include "app/editor.h"
#include "document/level_document.h"
#include "leveltool/level_check.h"
#include "mapwindow/levels_panel.h"
#include "mapwindow/map_view.h"
#include "support/fake_ports.h"
#include "support/first_paint_watch.h"
#include "support/memory_recent_files.h"
#include "support/next_to.h"
#include "support/sample_level.h"
#include "ui/widget_contract.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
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

// One run of the floor: a bare window at rest, then 100 picture labels made and shown on it. The
// seconds to their first paint; a negative value when they never were painted.
double secondsToShowMarkerLabels(grhw::bench::FirstPaintWatch &painted, const QPixmap &picture)
{
    QWidget window;
    window.setFixedSize(659, 640);
    window.show();
    if (!grhw::bench::processEventsUntilAtRest(painted, 1)) {
        return -1;
    }
    painted.reset();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kEntries; ++i) {
        addMarkerLabel(window, picture, i);
    }
    const bool shown = grhw::bench::processEventsUntil(
        [&] { return painted.paintedLabelsOn(&window) == kEntries; });
    return shown ? secondsSince(start) : -1;
}

QPixmap floorPicture()
{
    QPixmap picture(41, 43);
    picture.fill(Qt::darkGreen);
    return picture;
}

void BareQtMarkers(benchmark::State &state)
{
    grhw::bench::FirstPaintWatch painted;
    const QPixmap picture = floorPicture();
    for (auto _ : state) {
        const double seconds = secondsToShowMarkerLabels(painted, picture);
        if (seconds < 0) {
            state.SkipWithError(
                "the labels were never all painted, or the window never came to rest");
            break;
        }
        state.SetIterationTime(seconds);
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

// File > Open of 100 entries in fresh windows, from the dialog's answer to the map's next paint; a
// negative value when the level did not load cleanly.
double secondsToOpenLevel(grhw::testing::ScriptedFileDialogPort &dialog,
                          grhw::testing::RecordingMessagePort &messages,
                          grhw::testing::ScriptedQuestionPort &questions,
                          grhw::bench::FirstPaintWatch &painted)
{
    grhw::testing::MemoryRecentFilesStore recentFiles;
    grhw::Editor editor(messages, dialog, questions, recentFiles, [] {});
    editor.show();
    if (!grhw::bench::processEventsUntilAtRest(painted, 2)) {
        return -1;
    }
    painted.reset();
    messages.messages.clear();
    dialog.requests.clear();
    QAction *open =
        editor.toolsWindow().findChild<QAction *>(QString::fromLatin1(grhw::kOpenMenuItemName));
    if (open == nullptr) {
        return -1;
    }
    open->trigger();
    // The markers are all made within Open: the view's next paint shows every one.
    const QWidget *map = editor.mapWindow().view().viewport();
    const bool shown = grhw::bench::processEventsUntil([&] { return painted.paintsOf(map) > 0; });
    const double seconds = secondsSince(dialog.requests.back().askedAt);
    // Entry 1's type always changes from its start text, and its rule says so once.
    return shown && messages.messages.size() == 1 ? seconds : -1;
}

// The time is Open's. Each iteration also runs the floor (BareQtMarkers), first on odd iterations
// and second on even ones, so that `ratio` (Open's total over the floor's) sees the machine as both
// did: `floor_ms` is the floor's mean.
void EditorOpen(benchmark::State &state)
{
    const QTemporaryDir folder;
    // The user picks the level file; the moment the dialog is answered starts the clock.
    grhw::testing::ScriptedFileDialogPort dialog;
    dialog.answerEveryDialog(writeSampleLevel(folder));
    grhw::testing::RecordingMessagePort messages;
    grhw::testing::ScriptedQuestionPort questions;
    grhw::bench::FirstPaintWatch painted;
    const QPixmap picture = floorPicture();
    double openSeconds = 0;
    double floorSeconds = 0;
    int iteration = 0;
    for (auto _ : state) {
        const bool floorFirst = iteration++ % 2 == 1;
        const double floorBefore = floorFirst ? secondsToShowMarkerLabels(painted, picture) : 0;
        const double opening = secondsToOpenLevel(dialog, messages, questions, painted);
        const double floor = floorFirst ? floorBefore : secondsToShowMarkerLabels(painted, picture);
        if (opening < 0 || floor < 0) {
            state.SkipWithError("the level did not load cleanly, or the floor was never painted");
            break;
        }
        state.SetIterationTime(opening);
        openSeconds += opening;
        floorSeconds += floor;
    }
    grhw::bench::reportNextTo(state, "floor_ms", floorSeconds, openSeconds, 1e3);
}

// The floor of a view's repaint: the pictures of a level's markers painted with QPainter, at
// the map's scale, into a bare widget of the view's size.
class ScaledPictures : public QWidget
{
public:
    ScaledPictures(const QSize &size, const std::vector<grhw::FieldTexts> &level)
    {
        resize(size);
        for (const grhw::FieldTexts &entry : level) {
            const double x = std::stod(entry[grhw::fieldIndex(grhw::Field::XPos)]);
            const double y = 10000 - std::stod(entry[grhw::fieldIndex(grhw::Field::ZPos)]);
            places_.emplace_back(x, y);
        }
        picture_.fill(Qt::darkGreen);
    }

    void setScale(double scale) { scale_ = scale; }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xEF, 0xEF, 0xEF));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != std::round(scale_));
        for (const QPointF &place : places_) {
            painter.drawPixmap(QRectF(place * scale_ / 15, QSizeF(41, 43) * scale_), picture_,
                               QRectF(picture_.rect()));
        }
    }

private:
    QPixmap picture_{41, 43};
    std::vector<QPointF> places_;
    double scale_ = 1.0;
};

// Repaints the floor at `scale` and times it from the request to the end of the paint.
double floorRepaint(ScaledPictures &floor, const grhw::bench::FirstPaintWatch &painted,
                    double scale)
{
    const int before = painted.paintsOf(&floor);
    const Clock::time_point start = Clock::now();
    floor.setScale(scale);
    floor.update();
    grhw::bench::processEventsUntil([&] { return painted.paintsOf(&floor) > before; });
    return secondsSince(start);
}

void ScaledPicturesFloor(benchmark::State &state)
{
    grhw::bench::FirstPaintWatch painted;
    ScaledPictures floor(QSize(659, 640), grhw::testing::sampleLevel(kEntries));
    floor.show();
    if (!grhw::bench::processEventsUntilAtRest(painted, 1)) {
        state.SkipWithError("the floor was never painted");
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(floorRepaint(floor, painted, 1.0));
    }
}

// An editor with the 100-entry level opened and its windows at rest.
struct OpenedMap
{
    OpenedMap()
    {
        dialog.answerEveryDialog(writeSampleLevel(folder));
        editor.show();
        editor.toolsWindow()
            .findChild<QAction *>(QString::fromLatin1(grhw::kOpenMenuItemName))
            ->trigger();
    }

    grhw::MapView &view() { return editor.mapWindow().view(); }
    bool atRest() { return grhw::bench::processEventsUntilAtRest(painted, 3); }
    // Waits for the view's next paint; false when it never comes.
    bool viewRepainted(int before)
    {
        return grhw::bench::processEventsUntil(
            [&] { return painted.paintsOf(view().viewport()) > before; });
    }

    QTemporaryDir folder;
    grhw::testing::ScriptedFileDialogPort dialog;
    grhw::testing::RecordingMessagePort messages;
    grhw::testing::ScriptedQuestionPort questions;
    grhw::bench::FirstPaintWatch painted;
    grhw::testing::MemoryRecentFilesStore recentFiles;
    grhw::Editor editor{messages, dialog, questions, recentFiles, [] {}};
};

// Ctrl+- and Ctrl+= by turns on the view, between 100 % and 75 %: the whole map, all 100
// markers, in view at both.
void MapZoomStep(benchmark::State &state)
{
    OpenedMap opened;
    grhw::MapView &view = opened.view();
    ScaledPictures floor(view.viewport()->size(), grhw::testing::sampleLevel(kEntries));
    floor.show();
    if (!opened.atRest()) {
        state.SkipWithError("the windows never came to rest");
        return;
    }
    double seconds = 0;
    double floorSeconds = 0;
    bool out = true;
    for (auto _ : state) {
        const int before = opened.painted.paintsOf(view.viewport());
        const Clock::time_point start = Clock::now();
        QTest::keyClick(&view, out ? Qt::Key_Minus : Qt::Key_Equal, Qt::ControlModifier);
        if (!opened.viewRepainted(before)) {
            state.SkipWithError("the view was not repainted");
            break;
        }
        const double took = secondsSince(start);
        state.SetIterationTime(took);
        seconds += took;
        floorSeconds += floorRepaint(floor, opened.painted, view.zoom());
        out = !out;
    }
    grhw::bench::reportNextTo(state, "floor_ms", floorSeconds, seconds, 1e3);
}

// The middle button dragged 100 pixels right and back by turns, at 200 %, in a view 100 pixels
// smaller than the map each way: nearly all 100 markers in view.
void MapPan(benchmark::State &state)
{
    OpenedMap opened;
    grhw::MapView &view = opened.view();
    for (int step = 0; step < 3; ++step) {
        view.zoomIn(); // 125, 150, 200 %
    }
    const QSize map(1318, 1280);
    const QSize beside = opened.editor.mapWindow().size() - view.viewport()->size();
    opened.editor.mapWindow().resize(map - QSize(100, 100) + beside);
    view.scrollIntoView(QPointF(0, 0));
    ScaledPictures floor(view.viewport()->size(), grhw::testing::sampleLevel(kEntries));
    floor.show();
    if (!opened.atRest() || view.horizontalScrollBar()->maximum() < 100) {
        state.SkipWithError("the windows never came to rest, or the view cannot pan");
        return;
    }
    QWidget *viewport = view.viewport();
    const auto send = [viewport](QEvent::Type type, QPointF at, Qt::MouseButton button,
                                 Qt::MouseButtons held) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    double seconds = 0;
    double floorSeconds = 0;
    bool right = true;
    for (auto _ : state) {
        const QPointF from(300, 300);
        const QPointF to = from + QPointF(right ? -100 : 100, 0);
        send(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
        const int before = opened.painted.paintsOf(viewport);
        const Clock::time_point start = Clock::now();
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
        if (!opened.viewRepainted(before)) {
            state.SkipWithError("the view was not repainted");
            break;
        }
        const double took = secondsSince(start);
        send(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
        state.SetIterationTime(took);
        seconds += took;
        floorSeconds += floorRepaint(floor, opened.painted, view.zoom());
        right = !right;
    }
    grhw::bench::reportNextTo(state, "floor_ms", floorSeconds, seconds, 1e3);
}

} // namespace

// A folder of `files` level files of kEntries entries each, numbered from 001, made once.
const QTemporaryDir &levelFolder(int files)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir> &folder = folders[files];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const std::string bytes = grhw::testing::sampleLevelFile(kEntries);
        for (int file = 1; file <= files; ++file) {
            const QString name = QStringLiteral("level%1.txt").arg(file, 3, 10, QLatin1Char('0'));
            std::ofstream(folder->filePath(name).toStdString(), std::ios::binary) << bytes;
        }
    }
    return *folder;
}

void LevelsPanelRows(benchmark::State &state)
{
    const int files = static_cast<int>(state.range(0));
    const std::string folder = levelFolder(files).path().toStdString();
    grhw::testing::RecordingMessagePort messages;
    grhw::testing::ScriptedFileDialogPort dialogs;
    grhw::testing::ScriptedQuestionPort questions;
    const grhw::PalettePictures pictures;
    for (auto _ : state) {
        grhw::LevelDocument document(messages);
        grhw::LevelFolderModel model(document, dialogs, questions,
                                     grhw::levelPictureDrawer(pictures));
        grhw::LevelsPanel panel(model);
        // The panel makes its list when first shown or read; the rows go into it, as into a
        // shown panel's.
        static_cast<void>(panel.list());
        // The loop waits for the panel's thread, as a person's idle editor does.
        QEventLoop waiting;
        QObject::connect(&model, &grhw::LevelFolderModel::settled, &waiting, &QEventLoop::quit);
        QTimer::singleShot(60'000, &waiting, &QEventLoop::quit);
        const Clock::time_point start = Clock::now();
        model.showFolder(folder);
        if (!panel.isSettled()) {
            waiting.exec();
        }
        const bool settled = panel.isSettled();
        state.SetIterationTime(secondsSince(start));
        if (!settled || static_cast<int>(panel.rows().size()) != files) {
            state.SkipWithError("the rows never came");
            break;
        }
    }
}

void CheckFolder(benchmark::State &state)
{
    const int files = static_cast<int>(state.range(0));
    const std::string folder = levelFolder(files).path().toStdString();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const grhw::CheckReport report =
            grhw::checkPaths({folder}, [] { return grhw::LevelFileItems{}; });
        state.SetIterationTime(secondsSince(start));
        if (report.levelFiles() != files || report.problems() != 0) {
            state.SkipWithError("the check did not see the folder as made");
            break;
        }
    }
}

BENCHMARK(BareQtMarkers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareQtMarkersAndHiddenBoxes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EditorOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ScaledPicturesFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MapZoomStep)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MapPan)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelsPanelRows)->Arg(999)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CheckFolder)->Arg(999)->UseManualTime()->Unit(benchmark::kMillisecond);
