// The Map window's view at every zoom step and at the scale factor the process runs at (CTest
// runs this file at 1, 1.5 and 2): a click lands on the map point it was made at, in single
// precision, and the view draws the drawing area pixel for pixel as grhw-level render does.

#include "app/editor.h"
#include "leveltool/level_render.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "render/palette_pictures.h"
#include "shown_editor_test.h"
#include "support/sample_level.h"
#include "support/temp_folder.h"
#include "ui/widget_contract.h"

#include "document/level_document.h"
#include "model/placement.h"

#include "model/numbers.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

    // File > Open of the sample level of `entries` entries, written as the path returned.
    std::string openSampleLevel(int entries)
    {
        const std::string path = folder / "level.txt";
        std::ofstream(path, std::ios::binary) << sampleLevelFile(entries);
        dialogs.answer(path);
        trigger(kOpenMenuItemName);
        return path;
    }

    // A left-button event at the viewport point `at` (logical pixels, fractions kept), the
    // buttons `held` after it.
    void sendMouse(QEvent::Type type, const QPointF &at, Qt::MouseButtons held)
    {
        QWidget *viewport = view().viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // A press and release at `at`.
    void clickAt(const QPointF &at)
    {
        sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    TempFolder folder;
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
            const Marker *marker = editor.document().level().marker(1);
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->left, static_cast<float>(point.x()));
            EXPECT_EQ(marker->top, static_cast<float>(point.y()));
            EXPECT_EQ(editor.document().level().field(1, Field::XPos),
                      numberText(static_cast<float>(point.x())));
            // Undone, so the next click finds the map there empty again.
            trigger(kUndoMenuItemName);
            ASSERT_FALSE(editor.document().level().hasMarker(1));
        }
    }
}

// A selected marker shows its picture under the selection's tint, with an outline of the
// selection's colour one logical pixel wide along its edge, at every zoom step: at 100 % one
// picture holds both, at the others the outline is drawn over the tinted picture.
TEST_F(MapViewTest, ASelectedMarkerIsItsPictureTintedWithAnOutlineOnItsEdge)
{
    mapMouseUp(editor.document().level(), MouseButton::Left, 1500, 2000);
    mapMouseUp(editor.document().level(), MouseButton::Left, 4321.5F, 5000.25F);
    const double ratio = view().devicePixelRatioF();
    const int outline = std::max(1, static_cast<int>(std::lround(ratio)));
    const auto tinted = [](int plain, int tint) {
        const int alpha = kSelectionTint.alpha();
        return (tint * alpha + plain * (255 - alpha) + 127) / 255;
    };
    for (std::size_t step = 0; step < kZoomSteps.size(); ++step) {
        trigger(kActualSizeMenuItemName);
        for (int i = 5; i > static_cast<int>(step); --i) {
            trigger(kZoomOutMenuItemName);
        }
        for (int i = 5; i < static_cast<int>(step); ++i) {
            trigger(kZoomInMenuItemName);
        }
        SCOPED_TRACE(zoomText(view().zoom()).toStdString());
        view().scrollMarkerIntoView(2);
        editor.document().clearSelection();
        QApplication::processEvents();
        const QImage plain =
            view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        editor.document().selectEntries({2}, false);
        QApplication::processEvents();
        const QImage selected =
            view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(plain.size(), selected.size());

        QRect marker; // where the selection changed the pixels
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) != selected.pixel(x, y)) {
                    marker |= QRect(x, y, 1, 1);
                }
            }
        }
        const double pixels = 41 * view().zoom() * ratio;
        EXPECT_NEAR(marker.width(), pixels, 1.0);
        EXPECT_NEAR(marker.height(), 43 * view().zoom() * ratio, 1.0);
        const QRect inside = marker.adjusted(outline, outline, -outline, -outline);
        int wrong = 0;
        for (int y = marker.top(); y <= marker.bottom(); ++y) {
            for (int x = marker.left(); x <= marker.right(); ++x) {
                const QColor shown = selected.pixelColor(x, y);
                bool right = shown == kSelectionOutline;
                if (inside.contains(x, y)) {
                    const QColor under = plain.pixelColor(x, y);
                    right =
                        std::abs(shown.red() - tinted(under.red(), kSelectionTint.red())) <= 3 &&
                        std::abs(shown.green() - tinted(under.green(), kSelectionTint.green())) <=
                            3 &&
                        std::abs(shown.blue() - tinted(under.blue(), kSelectionTint.blue())) <= 3;
                }
                if (!right && wrong++ < 5) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << " of " << marker.x() << ", "
                                  << marker.y() << " " << marker.width() << "x" << marker.height()
                                  << ": " << std::hex << shown.rgb() << " over "
                                  << plain.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The current entry's frame is the window's own; entry 1, the current one after Open, is left
// out of the comparison with the pixels its frame may cover. So is the keyboard cursor, shown
// while the view has the keyboard focus.
TEST_F(MapViewTest, At100PercentTheViewDrawsTheDrawingAreaAsTheRenderDoes)
{
    const std::string path = openSampleLevel(40);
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
    const Marker &current = *editor.document().level().marker(1);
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

// What the screen shows after many markers changed before one paint (a level opened, all of it
// selected, moved, let go) and then a few: the window painted afresh, pixel for pixel. A marker
// left out of a repaint would show where it was, or not at all.
TEST_F(MapViewTest, AfterManyMarkersChangedAtOnceTheScreenShowsWhatAFreshPaintDoes)
{
    if (view().devicePixelRatioF() != 1.0) {
        GTEST_SKIP() << "the offscreen platform grabs a window's logical pixels only";
    }
    openSampleLevel(99);
    trigger(kActualSizeMenuItemName);
    view().scrollIntoView(QPointF(0, 0));
    view().setFocus();
    QApplication::processEvents();
    trigger(kSelectAllMenuItemName);
    QApplication::processEvents();
    QTest::keyClick(&view(), Qt::Key_Right, Qt::ShiftModifier);
    QApplication::processEvents();
    QTest::keyClick(&view(), Qt::Key_Escape);
    QApplication::processEvents();
    QTest::keyClick(&view(), Qt::Key_Tab); // the next entry the selection alone, framed
    QTest::keyClick(&view(), Qt::Key_Down, Qt::ShiftModifier);
    QApplication::processEvents();

    QWidget &window = editor.mapWindow();
    const QImage onScreen =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(onScreen.isNull());
    ASSERT_EQ(onScreen.size(), painted.size());
    const QRect viewport(view().viewport()->mapTo(&window, QPoint(0, 0)),
                         view().viewport()->size());
    int differing = 0;
    for (int y = viewport.top(); y <= viewport.bottom(); ++y) {
        for (int x = viewport.left(); x <= viewport.right(); ++x) {
            if (onScreen.pixel(x, y) != painted.pixel(x, y) && differing++ < 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex
                              << onScreen.pixel(x, y) << " against " << painted.pixel(x, y);
            }
        }
    }
    EXPECT_EQ(differing, 0);

    // And each marker is found where it is drawn, as a click there finds it.
    for (int entry = 2; entry <= 99; ++entry) {
        const Marker &marker = view().markerItem(entry)->marker();
        const QPointF centre = view().viewportPoint(
            QPointF(marker.left + marker.width / 2, marker.top + marker.height / 2));
        const MarkerItem *found = view().markerUnder(centre);
        ASSERT_NE(found, nullptr) << "entry " << entry;
        EXPECT_GE(found->entry(), entry) << "a later entry's marker may lie over it";
    }
}

// A message box that opens while a marker is dragged takes the button's release with it: the
// drag is given up, the marker shown where the level holds it, and the next click is a click.
TEST_F(MapViewTest, ADragWhoseReleaseAModalBoxTookIsGivenUp)
{
    openSampleLevel(3);
    trigger(kActualSizeMenuItemName);
    QWidget &window = editor.mapWindow();
    window.activateWindow();
    view().setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const Marker held = view().markerItem(2)->marker();
    const std::string xPos = editor.document().level().field(2, Field::XPos);
    view().scrollIntoView(QPointF(held.left, held.top));
    QApplication::processEvents();
    const QPointF grab =
        view().viewportPoint(QPointF(held.left + held.width / 2, held.top + held.height / 2));

    sendMouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, grab + QPointF(20, 0), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, grab + QPointF(40, 0), Qt::LeftButton);
    ASSERT_NE(view().markerItem(2)->pos(), QPointF(held.left, held.top)) << "dragging";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Map"), QStringLiteral("?"),
                    QMessageBox::Ok, &window);
    QTimer::singleShot(100, &box, &QMessageBox::accept);
    box.exec(); // the release goes to the box, as a person's does
    QApplication::processEvents();

    EXPECT_EQ(view().markerItem(2)->pos(), QPointF(held.left, held.top));
    EXPECT_EQ(editor.document().level().field(2, Field::XPos), xPos);
    // A press with no release before it (a stale press) and a release: one click, no drop.
    const std::size_t steps = editor.document().history().undoCount();
    sendMouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, grab + QPointF(40, 0), Qt::LeftButton);
    sendMouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, grab, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(view().markerItem(2)->pos(), QPointF(held.left, held.top));
    EXPECT_EQ(editor.document().history().undoCount(), steps) << "nothing dropped";
}

} // namespace
} // namespace grhw::testing
