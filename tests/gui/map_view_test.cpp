// The Map window's view at every zoom step and at the scale factor the process runs at (CTest
// runs this file at 1, 1.5 and 2): a click lands on the map point it was made at, in single
// precision, and the view draws the drawing area pixel for pixel as grhw-level render does.

#include "app/editor.h"
#include "leveltool/level_render.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "shown_editor_test.h"
#include "support/sample_level.h"
#include "support/temp_folder.h"
#include "ui/widget_contract.h"

#include "model/numbers.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace grhw::testing {
namespace {

class MapViewTest : public ShownEditorTest
{
protected:
    MapView &view() { return editor.mapWindow().view(); }

    void trigger(const char *name)
    {
        auto *action = editor.toolsWindow().findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    // A press and release at the viewport point `at` (logical pixels, fractions kept).
    void clickAt(const QPointF &at)
    {
        QWidget *viewport = view().viewport();
        const QPointF global = viewport->mapToGlobal(at);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    }
};

TEST_F(MapViewTest, AClickLandsOnTheSameMapPointAtEveryZoomStep)
{
    // Points of the map that no pixel grid holds, at either edge of the drawing area too.
    const QPointF points[] = {{4321.5, 2345.25}, {0, 0}, {9885, 9600}, {1000.125, 8999.75}};
    trigger(kActualSizeMenuItemName);
    for (std::size_t step = 0; step < kZoomSteps.size(); ++step) {
        // From 100 % down to 25 %, then up one step at a time to 800 %.
        const int wanted = static_cast<int>(step);
        const int actual = 5;
        trigger(kActualSizeMenuItemName);
        for (int i = actual; i > wanted; --i) {
            trigger(kZoomOutMenuItemName);
        }
        for (int i = actual; i < wanted; ++i) {
            trigger(kZoomInMenuItemName);
        }
        ASSERT_DOUBLE_EQ(view().zoom(), kZoomSteps[step]);
        for (const QPointF &point : points) {
            SCOPED_TRACE(zoomText(view().zoom()).toStdString() + " at " + numberText(point.x()) +
                         ", " + numberText(point.y()));
            view().scrollIntoView(point);
            clickAt(view().viewportPoint(point));
            const Marker *marker = editor.level().marker(1);
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->left, static_cast<float>(point.x()));
            EXPECT_EQ(marker->top, static_cast<float>(point.y()));
            EXPECT_EQ(editor.level().field(1, Field::XPos),
                      numberText(static_cast<float>(point.x())));
            // Undone, so the next click finds the map there empty again.
            trigger(kUndoMenuItemName);
            ASSERT_FALSE(editor.level().hasMarker(1));
        }
    }
}

// The current entry's frame is the window's own; entry 1, the current one after Open, is left
// out of the comparison with the pixels its frame may cover. So is the keyboard cursor, shown
// while the view has the keyboard focus.
TEST_F(MapViewTest, At100PercentTheViewDrawsTheDrawingAreaAsTheRenderDoes)
{
    TempFolder folder;
    const std::string path = folder / "level.txt";
    std::ofstream(path, std::ios::binary) << sampleLevelFile(40);
    dialogs.answer(path);
    trigger(kOpenMenuItemName);
    // The whole drawing area in view, wherever a small screen made the window smaller.
    const QSize beside = editor.mapWindow().size() - view().viewport()->size();
    editor.mapWindow().resize(QSize(659, 640) + beside);
    trigger(kActualSizeMenuItemName);
    view().scrollIntoView(QPointF(0, 0));
    QApplication::processEvents();
    ASSERT_EQ(view().viewport()->size(), QSize(659, 640));

    const double ratio = view().devicePixelRatioF();
    const QImage shown = view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = renderLevel(path, ratio).image;
    ASSERT_FALSE(rendered.isNull());
    const Marker &current = *editor.level().marker(1);
    const QRect frame = QRectF(current.left, current.top, current.width, current.height)
                            .adjusted(-60, -60, 60, 60) // four logical pixels
                            .toAlignedRect();
    QRect cursor;
    if (const std::optional<QPoint> at = view().keyboardCursor()) {
        cursor = QRect(*at - QPoint(180, 180), *at + QPoint(180, 180)); // twelve logical pixels
    }
    const QRect area(QPoint(0, 0), rendered.size());
    ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(area));
    int differing = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QPointF onMap(x * 15.0 / ratio, y * 15.0 / ratio);
            if (frame.contains(onMap.toPoint()) || cursor.contains(onMap.toPoint())) {
                continue;
            }
            if (shown.pixel(x, y) != rendered.pixel(x, y)) {
                if (differing++ < 5) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex
                                  << shown.pixel(x, y) << " against " << rendered.pixel(x, y);
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace grhw::testing
