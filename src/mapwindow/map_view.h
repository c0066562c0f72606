#pragma once

// The Map window's view of the map: a scene in map units (twips) holding one item per marker,
// shown at a zoom. Its transform is the one place where map units become pixels; every pointer
// position is mapped back through it with its fraction of a pixel.
//
// The view turns the pointer and the keys into what they mean on the map: a button released over
// the drawing area, a click on a marker, a marker (with the other selected ones) dragged and
// dropped, a selection rectangle, the selection nudged or emptied. It keeps no level data; the
// window hands those to the model and tells the view what the markers and the selection became.
//
// While the view has the keyboard focus it shows the keyboard cursor, a cross-hair the person
// moves with Ctrl and the arrow keys; Enter there is a left click on the map, the Menu key and
// Shift+F10 a right click, and Tab and Shift+Tab step through the entries.

#include "model/entry.h"
#include "model/grid.h"

#include <QGraphicsView>
#include <QPoint>
#include <QPointF>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QRubberBand;

namespace grhw {

class KeyboardCursorItem;
class MapAccessibility;
class MarkerItem;
class PalettePictures;

// The zoom steps, 1 being 100 % (15 map units to a logical pixel).
inline constexpr std::array<double, 13> kZoomSteps = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0, 1.25,
                                                      1.5,  2.0,     3.0, 4.0,     6.0,  8.0};

// The zoom as a person reads it: "100%", "33%".
QString zoomText(double zoom);

class MapView : public QGraphicsView
{
    Q_OBJECT

public:
    // The pictures outlive the view.
    MapView(const PalettePictures &pictures, QWidget *parent);
    ~MapView() override;

    // --- Markers -----------------------------------------------------------------------------

    // Shows marker `entry` as the model holds it, making its item first.
    void showMarker(int entry, const Marker &marker);
    void removeMarker(int entry);
    // How a marker is named, its tooltip and its element's name for screen readers: made from the
    // entry's texts only when asked for (a level opened renames every marker five times over), and
    // at once while a screen reader listens, so that it hears of the change.
    void setMarkerNaming(std::function<QString(int entry)> naming);
    // The texts that marker `entry`'s name is made of may have changed.
    void markerNameOutdated(int entry);
    // The marker's name as the entry now stands; empty when there is no such marker.
    QString markerName(int entry) const;
    // The marker of `entry` carries the frame; no marker does for 0.
    void highlightMarker(int entry);
    int highlightedMarker() const { return highlighted_; }
    // The selected entries' markers are drawn as selected, the others not; `entries` increasing.
    void showSelection(const std::vector<int> &entries);
    void showMarkerInSelection(int entry, bool inSelection);
    // Ends a press or drag of the marker (or of a group it moves with) without a click or drop.
    void cancelDrag(int entry);
    const MarkerItem *markerItem(int entry) const; // nullptr when there is none
    // The marker that takes a press at a viewport point: the topmost shown, enabled one there.
    const MarkerItem *markerUnder(const QPointF &viewportPoint) const
    {
        return markerAt(viewportPoint);
    }
    std::vector<int> markerNumbers() const; // increasing; 0 is the template marker

    // --- Zoom and scrolling ------------------------------------------------------------------

    double zoom() const { return zoom_; }
    void zoomIn();     // the next step up, about the view's centre
    void zoomOut();    // the next step down
    void fitMap();     // the zoom at which the whole drawing area fits the view
    void actualSize(); // 100 %
    // Fit Map now and whenever the view's size changes, until the zoom is chosen otherwise.
    void keepMapFitted();

    // Map units under a point of the viewport (logical pixels), and back.
    QPointF mapPoint(const QPointF &viewportPoint) const;
    QPointF viewportPoint(const QPointF &mapPoint) const;
    // The drawing area together with every shown marker, in map units.
    QRectF scrollableArea() const;
    // The part of the map that the viewport shows, in map units.
    QRectF shownArea() const;
    // Scrolls by the least amount that brings the map point into the viewport.
    void scrollIntoView(const QPointF &mapPoint);
    // Scrolls by the least amount that shows marker `entry` whole (its top-left corner where the
    // viewport is smaller than the marker); nothing for an entry without a marker.
    void scrollMarkerIntoView(int entry);
    // The map point under the pointer while it is over the drawing area.
    std::optional<QPointF> pointerOnDrawingArea() const;

    // --- The keyboard ------------------------------------------------------------------------

    // The keyboard cursor's map position, whole map units on the drawing area, while it is
    // shown: while the view has the keyboard focus.
    std::optional<QPoint> keyboardCursor() const;
    // Moves the keyboard cursor by `step` map units (Ctrl+arrow keys), kept on the drawing area,
    // and scrolls the view by the least amount that keeps it whole in sight.
    void moveKeyboardCursorBy(QPoint step);
    void moveKeyboardCursorAlongGrid(QPoint step, int points);
    void moveKeyboardCursorTo(QPoint to);

    // The markers' elements for screen readers.
    MapAccessibility &accessibility() const { return *accessibility_; }

    // --- The grid ----------------------------------------------------------------------------

    // Drawn over the drawing area, under the markers, while shown; a dragged marker snaps to it
    // while snapping is on, and Ctrl held does the opposite for that drag.
    const GridOptions &grid() const { return grid_; }
    void setGrid(const GridOptions &grid);

signals:
    // A left or right button pressed on the map, not on a marker, and released over the part of
    // the drawing area the view shows (its edges count as inside; the right button anywhere in
    // the view); `at` in map units. Enter (the left button) and the Menu key or Shift+F10 (the
    // right) at the keyboard cursor are such a release there, whatever marker lies under it.
    void released(Qt::MouseButton button, QPointF at);
    // Tab and Shift+Tab: the entry after or before the current one is to become current.
    void entryStepRequested(bool forward);
    // A left click on a shown, enabled marker, with the keys held at the press.
    void markerClicked(int entry, Qt::KeyboardModifiers modifiers);
    // The left button, pressed on the marker, has moved the desktop's drag distance. The other
    // selected markers, as the selection stands once this is handled, move with it.
    void markerDragStarted(int entry);
    // The button was released after a drag; left, top is the marker's new top-left corner in
    // map units, kept inside the drawing area (on the grid when snapped; with the others moved,
    // clamped as a group).
    void markerDropped(int entry, float left, float top);
    // The left button, pressed on the map away from the markers, moved the drag distance and
    // released: the rectangle between the two points, in map units, and the keys held at the
    // press. Nothing is placed.
    void boxSelected(const QRectF &area, Qt::KeyboardModifiers modifiers);
    // The arrow keys: the selection to move by `offset` in map units.
    void selectionNudged(const QPointF &offset);
    // Escape, with no selection rectangle being drawn.
    void selectionCleared();
    // The grid's options changed.
    void gridChanged();
    // The zoom changed, or the map point under the pointer did.
    void zoomChanged();
    void pointerMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    struct Press
    {
        Qt::MouseButton button;
        int entry;     // the marker pressed, 0 for the map
        QPointF at;    // viewport pixels
        QPointF onMap; // map units
        Qt::KeyboardModifiers modifiers;
        QPointF grab; // the marker's point under the pointer, from its top-left corner
        // Moved the drag distance: a marker dragged, or on the map a selection rectangle.
        bool dragging = false;
        // The markers moving with the one dragged, it included, and where each stood.
        std::vector<MarkerItem *> group;
        std::vector<Marker> groupStart;
    };

    MarkerItem *markerAt(const QPointF &viewportPoint) const;
    bool isOnMarker(const MarkerItem &item, const QPointF &viewportPoint) const;
    QPointF draggedCorner(const MarkerItem &item, const QPointF &viewportPoint,
                          Qt::KeyboardModifiers modifiers) const;
    void drawGrid(QPainter *painter, const QRectF &rect) const;
    void startGroupDrag();
    void showGroupDraggedTo(const QPointF &viewportPoint, Qt::KeyboardModifiers modifiers);
    void restoreDraggedMarkers();
    void abandonPress(); // the press ends with no drop, click or rectangle
    void showSelectionBox(const QPointF &pointer);
    void endSelectionBox();
    void setZoom(double zoom, const QPointF &anchor);
    void stepZoom(int steps, const QPointF &anchor);
    void updateSceneRect();
    void markerRepaintAsked();
    void renameMarker(MarkerItem &item) const;
    void settleScrollBars();
    void scrollBy(const QPointF &pixels);
    void pointerAt(std::optional<QPointF> point);
    // Does what a key of the keyboard cursor or Tab does; false for any other key.
    bool keyboardCursorKey(const QKeyEvent &event);
    void showKeyboardCursor(bool shown);
    void placeKeyboardCursor(QPoint at);

    const PalettePictures &pictures_;
    std::map<int, MarkerItem *> markers_; // by entry number, owned by the scene
    std::function<QString(int entry)> markerNaming_;
    int highlighted_ = 0;
    int markerRepaintsAsked_ = 0; // since the view was last painted
    double zoom_ = 1.0;
    bool keepFitted_ = false;
    bool settling_ = false;
    int wheelZoomRemainder_ = 0;
    std::optional<Press> press_;
    QRubberBand *selectionBox_ = nullptr; // made at the first selection rectangle
    // The middle button's press and the scroll bars' values then.
    struct Pan
    {
        QPointF from;
        int left;
        int top;
    };
    std::optional<Pan> pan_;
    std::optional<QPointF> pointer_;               // over the viewport
    KeyboardCursorItem *keyboardCursor_ = nullptr; // owned by the scene
    std::optional<QPoint> keyboardCursorAt_;       // kept while the view has no focus
    std::unique_ptr<MapAccessibility> accessibility_;
    GridOptions grid_;
};

} // namespace grhw
