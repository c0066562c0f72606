#include "mapwindow/map_view.h"

#include "mapwindow/keyboard_cursor_item.h"
#include "mapwindow/map_accessibility.h"
#include "mapwindow/marker_item.h"

#include "model/marker_drag.h"
#include "render/marker_drawing.h"
#include "render/twips.h"
#include "ui/widget_contract.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace grhw {
namespace {

// Whoever reads the zoom off the view's transform does so with the contract's scale.
static_assert(kMapUnitsPerPixel == kTwipsPerPixel);

const QRectF kDrawingArea(0, 0, kMapAreaWidth, kMapAreaHeight);

// A typed coordinate may read anything: the scrollable area reaches no further than this.
const QRectF kFarthestArea(-kMapSize, -kMapSize, 3 * kMapSize, 3 * kMapSize);

// Light enough on the drawing area's grey to stay behind the markers.
const QColor kGridLine(0xD2, 0xD2, 0xD2);

constexpr int kWheelNotch = 120;
constexpr int kScrollStep = 20; // pixels per line of a scroll bar

// The arrow keys move the selection one pixel at 100 %, with Shift ten.
constexpr double kNudge = kTwipsPerPixel;
constexpr double kLargeNudge = 10 * kTwipsPerPixel;

// Whether a shown marker's rectangle reaches beyond the drawing area; no rectangle (a marker not
// shown, or not made yet) does not, so making a marker inside the area changes nothing there.
bool liesBeyondDrawingArea(const QRectF &rect)
{
    return !rect.isNull() && !kDrawingArea.contains(rect);
}

QRectF markerRect(const Marker &marker)
{
    return {marker.left, marker.top, marker.width, marker.height};
}

// Edges count as inside.
bool containsWithEdges(const QRectF &rect, const QPointF &point)
{
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top() &&
           point.y() <= rect.bottom();
}

// What a key does on the map for the keyboard cursor and the entries. The arrow keys without
// Ctrl belong to the selection.
struct KeyboardCursorAction
{
    enum Kind
    {
        NextEntry,
        PreviousEntry,
        Place,         // Enter: a left click at the cursor
        SwitchPalette, // the Menu key, Shift+F10: a right click at the cursor
        Move
    } kind;
    QPoint step;       // map units, for Move
    int gridSteps = 0; // the grid points Move goes instead while snapping: 1, or 5 with Shift
};

constexpr int kCursorStep = 15;       // one pixel at 100 %
constexpr int kLargeCursorStep = 150; // with Shift

std::optional<QPoint> arrowKeyDirection(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    default:
        return std::nullopt;
    }
}

std::optional<KeyboardCursorAction> keyboardCursorAction(const QKeyEvent &event)
{
    using Action = KeyboardCursorAction;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    if ((key == Qt::Key_Tab && modifiers == Qt::ShiftModifier) ||
        (key == Qt::Key_Backtab && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)) {
        return Action{Action::PreviousEntry, {}};
    }
    if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        return Action{Action::NextEntry, {}};
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        return Action{Action::Place, {}};
    }
    if ((key == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        return Action{Action::SwitchPalette, {}};
    }
    const std::optional<QPoint> direction = arrowKeyDirection(key);
    if (direction && (modifiers == Qt::ControlModifier ||
                      modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        const bool large = (modifiers & Qt::ShiftModifier) != 0;
        return Action{Action::Move, *direction * (large ? kLargeCursorStep : kCursorStep),
                      large ? 5 : 1};
    }
    return std::nullopt;
}

} // namespace

QString zoomText(double zoom)
{
    return QStringLiteral("%1%").arg(std::lround(zoom * 100));
}

MapView::MapView(const PalettePictures &pictures, QWidget *parent)
    : QGraphicsView(parent), pictures_(pictures)
{
    auto *scene = new QGraphicsScene(this);
    // Markers move on every drag and number a hundred at most: a search tree would only cost.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(scene);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Each marker puts back what it changes of the painter itself.
    setOptimizationFlags(QGraphicsView::DontAdjustForAntialiasing |
                         QGraphicsView::DontSavePainterState);
    // Many markers changed at once (a level opened, a selection moved) are repainted as the one
    // rectangle around them: as a region of a hundred rectangles, every fill and picture would be
    // clipped to it piece by piece, which costs more than painting the whole rectangle.
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    // drawBackground covers every pixel it is given: the viewport's own fill of its palette's
    // colour beneath it would be painted over at once.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The status line follows the pointer with no button held.
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &MapView::pointerMoved);
        // A selection rectangle keeps its corner on the map point pressed.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (press_ && press_->entry == 0 && press_->dragging && pointer_) {
                showSelectionBox(*pointer_);
            }
        });
    }
    setTransform(mapToPixels(zoom_));
    updateSceneRect();

    setFocusPolicy(Qt::StrongFocus);
    keyboardCursor_ = new KeyboardCursorItem;
    scene->addItem(keyboardCursor_);
    accessibility_ = std::make_unique<MapAccessibility>(*this);
    presentMapToScreenReaders();
}

MapView::~MapView() = default;

// --- Markers ---------------------------------------------------------------------------------

void MapView::showMarker(int entry, const Marker &marker)
{
    MarkerItem *&item = markers_[entry];
    const bool made = item == nullptr;
    if (made) {
        item = new MarkerItem(entry, pictures_);
        item->setHighlighted(entry == highlighted_ && entry != 0);
        scene()->addItem(item);
    }
    const Marker was = item->marker();
    const QRectF before = was.shown ? markerRect(was) : QRectF();
    markerRepaintAsked();
    item->showMarker(marker);
    const QRectF after = marker.shown ? markerRect(marker) : QRectF();
    if (made) {
        accessibility_->markerCreated(entry);
    } else if (was.shown != marker.shown || was.enabled != marker.enabled) {
        QAccessible::State changed;
        changed.invisible = was.shown != marker.shown;
        changed.disabled = was.enabled != marker.enabled;
        accessibility_->markerStateChanged(entry, changed);
    }
    // Only a marker beyond the drawing area, then or now, changes what can be scrolled to.
    if (liesBeyondDrawingArea(before) || liesBeyondDrawingArea(after)) {
        updateSceneRect();
    }
}

void MapView::removeMarker(int entry)
{
    const auto found = markers_.find(entry);
    if (found == markers_.end()) {
        return;
    }
    if (press_ && press_->entry != 0) {
        cancelDrag(entry);
    }
    const Marker &removed = found->second->marker();
    const bool beyond = removed.shown && liesBeyondDrawingArea(markerRect(removed));
    markerRepaintAsked();
    accessibility_->markerRemoved(entry);
    delete found->second;
    markers_.erase(found);
    if (beyond) {
        updateSceneRect();
    }
}

// Past Qt's own threshold of fifty rectangles, the markers changed before one paint are
// repainted as the rectangle around them, which then covers most of the view anyway; asking at
// once for the whole view spares the scene adding each further marker's rectangles to the region.
void MapView::markerRepaintAsked()
{
    constexpr int kManyMarkers = 50;
    if (++markerRepaintsAsked_ == kManyMarkers) {
        scene()->update();
    }
}

void MapView::setMarkerNaming(std::function<QString(int entry)> naming)
{
    markerNaming_ = std::move(naming);
    for (const auto &[entry, item] : markers_) {
        markerNameOutdated(entry);
    }
}

void MapView::markerNameOutdated(int entry)
{
    const auto found = markers_.find(entry);
    if (found == markers_.end()) {
        return;
    }
    found->second->setNameOutdated(true);
    if (QAccessible::isActive()) {
        renameMarker(*found->second);
    }
}

QString MapView::markerName(int entry) const
{
    const auto found = markers_.find(entry);
    if (found == markers_.end()) {
        return {};
    }
    renameMarker(*found->second);
    return found->second->toolTip();
}

void MapView::renameMarker(MarkerItem &item) const
{
    if (!item.isNameOutdated()) {
        return;
    }
    item.setNameOutdated(false);
    const QString name = markerNaming_ ? markerNaming_(item.entry()) : QString();
    if (item.toolTip() != name) {
        item.setToolTip(name);
        accessibility_->markerNameChanged(item.entry());
    }
}

void MapView::highlightMarker(int entry)
{
    if (entry == highlighted_) {
        return;
    }
    const int was = highlighted_;
    highlighted_ = entry;
    for (const int number : {was, entry}) {
        const auto found = markers_.find(number);
        if (found != markers_.end()) {
            found->second->setHighlighted(number == entry && number != 0);
            accessibility_->markerDescriptionChanged(number);
            if (hasFocus()) {
                QAccessible::State changed;
                changed.focused = true;
                accessibility_->markerStateChanged(number, changed);
            }
        }
    }
    if (hasFocus()) {
        accessibility_->markerFocused(entry);
    }
}

void MapView::showSelection(const std::vector<int> &entries)
{
    bool changed = false;
    for (const auto &[entry, item] : markers_) {
        const bool selected = std::binary_search(entries.begin(), entries.end(), entry);
        if (selected != item->isInSelection()) {
            changed = true;
            showMarkerInSelection(entry, selected);
        }
    }
    // The markers moving with a drag are the selection's: another selection ends the drag.
    if (changed && press_ && press_->dragging && press_->entry != 0) {
        cancelDrag(press_->entry);
    }
}

void MapView::showMarkerInSelection(int entry, bool inSelection)
{
    const auto found = markers_.find(entry);
    if (found == markers_.end() || found->second->isInSelection() == inSelection) {
        return;
    }
    markerRepaintAsked();
    found->second->setInSelection(inSelection);
    QAccessible::State changed;
    changed.selected = true;
    accessibility_->markerStateChanged(entry, changed);
}

void MapView::cancelDrag(int entry)
{
    if (!press_ || press_->entry == 0) {
        return;
    }
    const bool moving =
        press_->entry == entry ||
        std::any_of(press_->group.begin(), press_->group.end(),
                    [entry](const MarkerItem *item) { return item->entry() == entry; });
    if (moving) {
        abandonPress();
    }
}

void MapView::abandonPress()
{
    if (!press_) {
        return;
    }
    if (press_->dragging) {
        if (press_->entry != 0) {
            restoreDraggedMarkers();
        } else {
            endSelectionBox();
        }
    }
    press_.reset();
}

// Every marker the drag moved back where the model holds it.
void MapView::restoreDraggedMarkers()
{
    const auto found = markers_.find(press_->entry);
    if (found != markers_.end()) {
        found->second->showMarker(found->second->marker());
    }
    for (MarkerItem *item : press_->group) {
        item->showMarker(item->marker());
    }
}

const MarkerItem *MapView::markerItem(int entry) const
{
    const auto found = markers_.find(entry);
    return found != markers_.end() ? found->second : nullptr;
}

std::vector<int> MapView::markerNumbers() const
{
    std::vector<int> numbers;
    numbers.reserve(markers_.size());
    for (const auto &[entry, item] : markers_) {
        numbers.push_back(entry);
    }
    return numbers;
}

// --- Geometry --------------------------------------------------------------------------------

QPointF MapView::mapPoint(const QPointF &viewportPoint) const
{
    return viewportTransform().inverted().map(viewportPoint);
}

QPointF MapView::viewportPoint(const QPointF &mapPoint) const
{
    return viewportTransform().map(mapPoint);
}

QRectF MapView::scrollableArea() const
{
    QRectF area = kDrawingArea;
    for (const auto &[entry, item] : markers_) {
        if (item->marker().shown) {
            area |= markerRect(item->marker());
        }
    }
    return area & kFarthestArea;
}

QRectF MapView::shownArea() const
{
    return viewportTransform().inverted().mapRect(QRectF(viewport()->rect()));
}

void MapView::updateSceneRect()
{
    setSceneRect(scrollableArea());
    settleScrollBars();
}

// Qt shows or hides a scroll bar for a changed range only once the event loop runs again; until
// then the viewport would have the wrong size, and a point on the map the wrong place. Setting a
// policy lays the scroll bars out at once.
void MapView::settleScrollBars()
{
    if (settling_ || !isVisible()) {
        return;
    }
    settling_ = true;
    setHorizontalScrollBarPolicy(horizontalScrollBarPolicy());
    setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    settling_ = false;
}

void MapView::scrollIntoView(const QPointF &mapPoint)
{
    const QPointF at = viewportPoint(mapPoint);
    const QSizeF size(viewport()->size());
    const auto least = [](double position, double extent) {
        if (position < 0) {
            return std::floor(position);
        }
        return position > extent ? std::ceil(position - extent) : 0.0;
    };
    scrollBy({least(at.x(), size.width()), least(at.y(), size.height())});
}

void MapView::scrollMarkerIntoView(int entry)
{
    const auto found = markers_.find(entry);
    if (found == markers_.end()) {
        return;
    }
    const Marker &marker = found->second->marker();
    scrollIntoView({marker.left + marker.width, marker.top + marker.height});
    scrollIntoView({marker.left, marker.top});
}

void MapView::scrollBy(const QPointF &pixels)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                    static_cast<int>(std::lround(pixels.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                  static_cast<int>(std::lround(pixels.y())));
}

std::optional<QPointF> MapView::pointerOnDrawingArea() const
{
    if (!pointer_) {
        return std::nullopt;
    }
    const QPointF at = mapPoint(*pointer_);
    if (!containsWithEdges(kDrawingArea, at)) {
        return std::nullopt;
    }
    return at;
}

void MapView::pointerAt(std::optional<QPointF> point)
{
    pointer_ = point;
    emit pointerMoved();
}

// --- Zoom ------------------------------------------------------------------------------------

// The map point under `anchor` (viewport pixels) stays there.
void MapView::setZoom(double zoom, const QPointF &anchor)
{
    zoom = std::clamp(zoom, kZoomSteps.front(), kZoomSteps.back());
    if (zoom == zoom_) {
        return;
    }
    const QPointF fixed = mapPoint(anchor);
    zoom_ = zoom;
    setTransform(mapToPixels(zoom_));
    settleScrollBars();
    scrollBy(viewportPoint(fixed) - anchor);
    emit zoomChanged();
}

// From a zoom between two steps (Fit Map's), the first step up or down is the nearer one
// in that direction.
void MapView::stepZoom(int steps, const QPointF &anchor)
{
    keepFitted_ = false;
    double zoom = zoom_;
    for (; steps > 0; --steps) {
        const auto up = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom * 1.0001);
        zoom = up != kZoomSteps.end() ? *up : kZoomSteps.back();
    }
    for (; steps < 0; ++steps) {
        const auto down = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom / 1.0001);
        zoom = down != kZoomSteps.begin() ? *std::prev(down) : kZoomSteps.front();
    }
    setZoom(zoom, anchor);
}

void MapView::zoomIn()
{
    stepZoom(1, QRectF(viewport()->rect()).center());
}

void MapView::zoomOut()
{
    stepZoom(-1, QRectF(viewport()->rect()).center());
}

void MapView::actualSize()
{
    keepFitted_ = false;
    setZoom(1.0, QRectF(viewport()->rect()).center());
}

void MapView::fitMap()
{
    keepFitted_ = false;
    // The view's room without scroll bars; with them where the markers beyond the drawing area
    // still need scrolling at that zoom.
    const auto fitting = [](const QSizeF &room) {
        return std::min(room.width() * kTwipsPerPixel / kMapAreaWidth,
                        room.height() * kTwipsPerPixel / kMapAreaHeight);
    };
    const QSizeF room(maximumViewportSize());
    double zoom = fitting(room);
    const QRectF area = scrollableArea();
    const QSizeF needed = mapToPixels(zoom).mapRect(area).size();
    if (needed.width() > room.width() + 0.5 || needed.height() > room.height() + 0.5) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        zoom = fitting(room - QSizeF(bar, bar));
    }
    setZoom(zoom, QRectF(viewport()->rect()).center());
    // The drawing area's corner at the view's corner.
    scrollBy(viewportPoint(QPointF(0, 0)) - QPointF(0, 0));
}

void MapView::keepMapFitted()
{
    fitMap();
    keepFitted_ = true;
}

void MapView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    settleScrollBars();
    if (keepFitted_) {
        keepMapFitted();
    }
}

// --- The pointer -----------------------------------------------------------------------------

bool MapView::isOnMarker(const MarkerItem &item, const QPointF &viewportPoint) const
{
    // The device pixel under the pointer, against the pixels the marker is drawn on.
    const double ratio = devicePixelRatioF();
    const QPoint pixel(static_cast<int>(std::floor(viewportPoint.x() * ratio)),
                       static_cast<int>(std::floor(viewportPoint.y() * ratio)));
    const QTransform toDevice = QTransform::fromTranslate(item.pos().x(), item.pos().y()) *
                                viewportTransform() * QTransform::fromScale(ratio, ratio);
    return markerDevicePixels(toDevice, item.markerRect()).contains(pixel);
}

// The topmost shown, enabled marker under the point; hidden and disabled ones let it through.
MarkerItem *MapView::markerAt(const QPointF &viewportPoint) const
{
    for (auto it = markers_.rbegin(); it != markers_.rend(); ++it) {
        MarkerItem *item = it->second;
        if (item->isVisible() && item->isEnabled() && isOnMarker(*item, viewportPoint)) {
            return item;
        }
    }
    return nullptr;
}

QPointF MapView::draggedCorner(const MarkerItem &item, const QPointF &viewportPoint,
                               Qt::KeyboardModifiers modifiers) const
{
    const QPointF corner = mapPoint(viewportPoint) - press_->grab;
    const Marker &marker = item.marker();
    const MapPoint kept{clampedMarkerLeft(static_cast<float>(corner.x()), marker.width),
                        clampedMarkerTop(static_cast<float>(corner.y()), marker.height)};
    const bool snapping = grid_.snap != ((modifiers & Qt::ControlModifier) != 0);
    const MapPoint dropped =
        snapping ? snappedDrop(kept, marker.width, marker.height, grid_.size) : kept;
    return {dropped.x, dropped.y};
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF at = event->position();
    pointerAt(at);
    if (event->button() == Qt::MiddleButton) {
        pan_ = Pan{at, horizontalScrollBar()->value(), verticalScrollBar()->value()};
        return;
    }
    if (press_ && press_->button == event->button()) {
        // The button was let go where this view never heard of it (a modal box had the
        // pointer): that press is over.
        abandonPress();
    }
    if ((event->button() != Qt::LeftButton && event->button() != Qt::RightButton) || press_) {
        return;
    }
    // A shown, enabled marker takes every button over it, so the map never sees that click.
    const MarkerItem *marker = markerAt(at);
    press_ = Press{event->button(),
                   marker != nullptr ? marker->entry() : 0,
                   at,
                   mapPoint(at),
                   event->modifiers(),
                   {},
                   false,
                   {},
                   {}};
    if (marker != nullptr) {
        press_->grab = mapPoint(at) - marker->pos();
    }
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second press in quick succession is a press like the first.
    mousePressEvent(event);
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF at = event->position();
    if (pan_ && (event->buttons() & Qt::MiddleButton) != 0) {
        // The map moves with the pointer, as paper dragged by hand.
        const QPointF moved = pan_->from - at;
        horizontalScrollBar()->setValue(pan_->left + static_cast<int>(std::lround(moved.x())));
        verticalScrollBar()->setValue(pan_->top + static_cast<int>(std::lround(moved.y())));
    }
    pointerAt(at);
    if (!press_ || press_->button != Qt::LeftButton || (event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    if (!press_->dragging) {
        if ((at - press_->at).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        if (press_->entry == 0) {
            press_->dragging = true;
        } else {
            emit markerDragStarted(press_->entry);
            // Whoever hears of the start may have ended the drag already.
            if (!press_) {
                return;
            }
            press_->dragging = true;
            startGroupDrag();
        }
    }
    if (press_->entry == 0) {
        showSelectionBox(at);
    } else {
        showGroupDraggedTo(at, event->modifiers());
    }
}

// The selected markers that can move (shown and enabled) go with a selected marker dragged; an
// unselected one goes alone.
void MapView::startGroupDrag()
{
    MarkerItem *dragged = markers_.at(press_->entry);
    if (dragged->isInSelection()) {
        for (const auto &[entry, item] : markers_) {
            if (item->isInSelection() && item->isVisible() && item->isEnabled()) {
                press_->group.push_back(item);
            }
        }
    }
    if (press_->group.size() < 2) {
        press_->group = {dragged};
    }
    for (const MarkerItem *item : press_->group) {
        press_->groupStart.push_back(item->marker());
    }
}

// The dragged marker goes where the pointer takes it (onto the grid when snapped), the others of
// its group keep their offsets from it, clamped as a group.
void MapView::showGroupDraggedTo(const QPointF &viewportPoint, Qt::KeyboardModifiers modifiers)
{
    MarkerItem *dragged = markers_.at(press_->entry);
    const QPointF corner = draggedCorner(*dragged, viewportPoint, modifiers);
    if (press_->group.size() < 2) {
        dragged->showDraggedTo(corner);
        return;
    }
    const Marker &start = dragged->marker();
    std::vector<Marker> moved = press_->groupStart;
    moveTogether(moved, {static_cast<float>(corner.x()) - start.left,
                         static_cast<float>(corner.y()) - start.top});
    for (std::size_t i = 0; i < moved.size(); ++i) {
        press_->group[i]->showDraggedTo(QPointF(moved[i].left, moved[i].top));
    }
}

void MapView::showSelectionBox(const QPointF &pointer)
{
    if (selectionBox_ == nullptr) {
        selectionBox_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    }
    selectionBox_->setGeometry(
        QRectF(viewportPoint(press_->onMap), pointer).normalized().toAlignedRect());
    selectionBox_->show();
}

void MapView::endSelectionBox()
{
    if (selectionBox_ != nullptr) {
        selectionBox_->hide();
    }
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF at = event->position();
    pointerAt(at);
    if (event->button() == Qt::MiddleButton) {
        pan_.reset();
        return;
    }
    if (!press_ || press_->button != event->button()) {
        return;
    }
    if (press_->entry != 0 && press_->dragging) {
        showGroupDraggedTo(at, event->modifiers());
    }
    const Press press = std::move(*press_);
    press_.reset();
    if (press.entry != 0) {
        const auto found = markers_.find(press.entry);
        if (press.button != Qt::LeftButton || found == markers_.end()) {
            return;
        }
        if (press.dragging) {
            const QPointF corner = draggedCorner(*found->second, at, event->modifiers());
            emit markerDropped(press.entry, static_cast<float>(corner.x()),
                               static_cast<float>(corner.y()));
        } else if (isOnMarker(*found->second, at)) {
            emit markerClicked(press.entry, press.modifiers);
        }
        return;
    }
    if (press.dragging) {
        // Wherever it ends, in view or not: the map keeps the pointer while the button is held.
        endSelectionBox();
        emit boxSelected(QRectF(press.onMap, mapPoint(at)).normalized(), press.modifiers);
        return;
    }
    // Released beyond the window, or (the left button) beyond the drawing area, it is no click
    // on the map: an entry is never made where the map cannot show its marker.
    if (!containsWithEdges(QRectF(viewport()->rect()), at)) {
        return;
    }
    const QPointF onMap = mapPoint(at);
    if (press.button == Qt::LeftButton && !containsWithEdges(kDrawingArea, onMap)) {
        return;
    }
    emit released(press.button, onMap);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const QPoint delta = event->angleDelta();
    const bool sideways = delta.y() == 0;
    const int turned = sideways ? delta.x() : delta.y();
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        wheelZoomRemainder_ += turned;
        const int steps = wheelZoomRemainder_ / kWheelNotch;
        wheelZoomRemainder_ -= steps * kWheelNotch;
        if (steps != 0) {
            stepZoom(steps, event->position());
        }
        return;
    }
    const double pixels =
        -static_cast<double>(turned) / kWheelNotch * QApplication::wheelScrollLines() * kScrollStep;
    if (sideways || (event->modifiers() & Qt::ShiftModifier) != 0) {
        scrollBy({pixels, 0});
    } else {
        scrollBy({0, pixels});
    }
}

// --- The keyboard ----------------------------------------------------------------------------

std::optional<QPoint> MapView::keyboardCursor() const
{
    if (!keyboardCursor_->isVisible() || !keyboardCursorAt_) {
        return std::nullopt;
    }
    return keyboardCursorAt_;
}

void MapView::placeKeyboardCursor(QPoint at)
{
    at.setX(std::clamp(at.x(), 0, static_cast<int>(kMapAreaWidth)));
    at.setY(std::clamp(at.y(), 0, static_cast<int>(kMapAreaHeight)));
    keyboardCursorAt_ = at;
    keyboardCursor_->setPos(at);
}

void MapView::moveKeyboardCursorBy(QPoint step)
{
    if (keyboardCursorAt_) {
        moveKeyboardCursorTo(*keyboardCursorAt_ + step);
    }
}

// While snapping, the cursor goes from grid point to grid point, in the direction of `step`.
void MapView::moveKeyboardCursorAlongGrid(QPoint step, int points)
{
    if (!keyboardCursorAt_) {
        return;
    }
    const GridDirection direction = step.x() < 0   ? GridDirection::Left
                                    : step.x() > 0 ? GridDirection::Right
                                    : step.y() < 0 ? GridDirection::Up
                                                   : GridDirection::Down;
    const MapPoint from{static_cast<float>(keyboardCursorAt_->x()),
                        static_cast<float>(keyboardCursorAt_->y())};
    const MapPoint to = nextGridPoint(from, direction, points, grid_.size);
    moveKeyboardCursorTo(
        QPoint(static_cast<int>(std::lround(to.x)), static_cast<int>(std::lround(to.y))));
}

void MapView::moveKeyboardCursorTo(QPoint to)
{
    placeKeyboardCursor(to);
    // The whole cross-hair, its arms included.
    const double arm = KeyboardCursorItem::kArm * kTwipsPerPixel / zoom_;
    const QPointF at(*keyboardCursorAt_);
    scrollIntoView(at + QPointF(arm, arm));
    scrollIntoView(at - QPointF(arm, arm));
}

// Shown at the map point at the centre of the view the first time (the nearest point of the
// drawing area when the centre lies beyond it), and again whenever the view no longer shows
// where it was left; otherwise where it was left.
void MapView::showKeyboardCursor(bool shown)
{
    if (shown && (!keyboardCursorAt_ || !containsWithEdges(shownArea(), *keyboardCursorAt_))) {
        const QPointF centre = mapPoint(QRectF(viewport()->rect()).center());
        placeKeyboardCursor(QPoint(static_cast<int>(std::floor(centre.x())),
                                   static_cast<int>(std::floor(centre.y()))));
    }
    keyboardCursor_->setVisible(shown);
}

bool MapView::keyboardCursorKey(const QKeyEvent &event)
{
    const std::optional<KeyboardCursorAction> action = keyboardCursorAction(event);
    if (!action) {
        return false;
    }
    switch (action->kind) {
    case KeyboardCursorAction::NextEntry:
    case KeyboardCursorAction::PreviousEntry:
        emit entryStepRequested(action->kind == KeyboardCursorAction::NextEntry);
        break;
    case KeyboardCursorAction::Place:
    case KeyboardCursorAction::SwitchPalette:
        if (keyboardCursorAt_) {
            emit released(action->kind == KeyboardCursorAction::Place ? Qt::LeftButton
                                                                      : Qt::RightButton,
                          QPointF(*keyboardCursorAt_));
        }
        break;
    case KeyboardCursorAction::Move:
        if (grid_.snap) {
            moveKeyboardCursorAlongGrid(action->step, action->gridSteps);
        } else {
            moveKeyboardCursorBy(action->step);
        }
        break;
    }
    return true;
}

// The keyboard cursor's keys first (Ctrl+arrows, Enter, Tab, the Menu key); plain and
// Shift+arrows move the selection, Escape empties it or drops the selection rectangle being
// drawn; every other key is the scroll area's.
void MapView::keyPressEvent(QKeyEvent *event)
{
    if (keyboardCursorKey(*event)) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        event->accept();
        if (press_ && press_->entry == 0 && press_->dragging) {
            endSelectionBox();
            press_.reset();
        } else {
            emit selectionCleared();
        }
        return;
    }
    const std::optional<QPoint> direction = arrowKeyDirection(event->key());
    if (direction && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        event->accept();
        emit selectionNudged(QPointF(*direction) *
                             (modifiers == Qt::ShiftModifier ? kLargeNudge : kNudge));
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

bool MapView::event(QEvent *event)
{
    // The view's keys come before any shortcut of the same keys (Shift+F10 is not F10).
    if (event->type() == QEvent::ShortcutOverride &&
        keyboardCursorAction(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QGraphicsView::event(event);
}

// Tab and Shift+Tab step through the entries: the focus stays on the map.
bool MapView::focusNextPrevChild(bool /*next*/)
{
    return false;
}

void MapView::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    showKeyboardCursor(true);
    // After Qt has told screen readers of the view's focus, the current marker within it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus()) {
                accessibility_->markerFocused(highlighted_);
            }
        },
        Qt::QueuedConnection);
}

void MapView::focusOutEvent(QFocusEvent *event)
{
    QGraphicsView::focusOutEvent(event);
    showKeyboardCursor(false);
    // A window that takes the focus mid-gesture (a message box of the document's) also takes
    // the button's release: the drag or rectangle ends here, as if it had never begun.
    abandonPress();
}

bool MapView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        pointerAt(std::nullopt);
    } else if (event->type() == QEvent::Enter) {
        pointerAt(static_cast<QEnterEvent *>(event)->position());
    } else if (event->type() == QEvent::Paint) {
        markerRepaintsAsked_ = 0;
    } else if (event->type() == QEvent::ToolTip) {
        // The scene shows the tooltip of the topmost marker there that has one.
        for (const auto &[entry, item] : markers_) {
            renameMarker(*item);
        }
    }
    return QGraphicsView::viewportEvent(event);
}

// Each pixel once: the part of the drawing area shown, then the bands around it. Bands that share
// an edge with it are rounded to the same device pixel, so together they cover `rect` whole.
void MapView::drawBackground(QPainter *painter, const QRectF &rect)
{
    const QRectF area = rect & kDrawingArea;
    if (area.isEmpty()) {
        painter->fillRect(rect, kBeyondMapBackground);
        return;
    }
    painter->fillRect(area, kMapBackground);
    if (grid_.shown) {
        drawGrid(painter, area);
    }
    const QRectF beyond[] = {
        {rect.left(), rect.top(), rect.width(), area.top() - rect.top()},
        {rect.left(), area.bottom(), rect.width(), rect.bottom() - area.bottom()},
        {rect.left(), area.top(), area.left() - rect.left(), area.height()},
        {area.right(), area.top(), rect.right() - area.right(), area.height()},
    };
    for (const QRectF &band : beyond) {
        if (!band.isEmpty()) {
            painter->fillRect(band, kBeyondMapBackground);
        }
    }
}

// --- The grid --------------------------------------------------------------------------------

void MapView::setGrid(const GridOptions &grid)
{
    if (grid == grid_ || !isGridSize(grid.size)) {
        return;
    }
    const bool redraw = grid.shown != grid_.shown || (grid.shown && grid.size != grid_.size);
    grid_ = grid;
    if (redraw) {
        viewport()->update();
    }
    emit gridChanged();
}

// The lines through the grid points that `rect` (within the drawing area) holds, one pixel wide
// at every zoom.
void MapView::drawGrid(QPainter *painter, const QRectF &rect) const
{
    if (rect.isEmpty()) {
        return;
    }
    const double size = grid_.size;
    QVector<QLineF> lines;
    for (double x = std::ceil(rect.left() / size) * size; x <= rect.right(); x += size) {
        lines.append(QLineF(x, rect.top(), x, rect.bottom()));
    }
    for (double y = std::ceil(rect.top() / size) * size; y <= rect.bottom(); y += size) {
        lines.append(QLineF(rect.left(), y, rect.right(), y));
    }
    painter->save();
    painter->setPen(QPen(kGridLine, 0)); // cosmetic: one pixel whatever the zoom
    painter->drawLines(lines);
    painter->restore();
}

} // namespace grhw
