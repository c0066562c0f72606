#include "map_view.h"

#include "marker_item.h"

#include "model/marker_drag.h"
#include "ui/marker_drawing.h"
#include "ui/twips.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace grhw {
namespace {

const QRectF kDrawingArea(0, 0, kMapAreaWidth, kMapAreaHeight);

// A typed coordinate may read anything: the scrollable area reaches no further than this.
const QRectF kFarthestArea(-kMapSize, -kMapSize, 3 * kMapSize, 3 * kMapSize);

constexpr int kWheelNotch = 120;
constexpr int kScrollStep = 20; // pixels per line of a scroll bar

// The arrow keys move the selection one pixel at 100 %, with Shift ten.
constexpr double kNudge = kTwipsPerPixel;
constexpr double kLargeNudge = 10 * kTwipsPerPixel;

std::optional<QPointF> arrowDirection(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return QPointF(-1, 0);
    case Qt::Key_Right:
        return QPointF(1, 0);
    case Qt::Key_Up:
        return QPointF(0, -1);
    case Qt::Key_Down:
        return QPointF(0, 1);
    default:
        return std::nullopt;
    }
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
    setOptimizationFlags(QGraphicsView::DontAdjustForAntialiasing | QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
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
}

MapView::~MapView() = default;

// --- Markers ---------------------------------------------------------------------------------

void MapView::showMarker(int entry, const Marker &marker)
{
    MarkerItem *&item = markers_[entry];
    if (item == nullptr) {
        item = new MarkerItem(entry, pictures_);
        item->setHighlighted(entry == highlighted_ && entry != 0);
        scene()->addItem(item);
    }
    const QRectF before = item->marker().shown ? markerRect(item->marker()) : QRectF();
    item->showMarker(marker);
    const QRectF after = marker.shown ? markerRect(marker) : QRectF();
    // Only a marker beyond the drawing area, then or now, changes what can be scrolled to.
    if (!kDrawingArea.contains(before) || !kDrawingArea.contains(after)) {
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
    const bool beyond = !kDrawingArea.contains(markerRect(found->second->marker()));
    delete found->second;
    markers_.erase(found);
    if (beyond) {
        updateSceneRect();
    }
}

void MapView::setMarkerToolTip(int entry, const QString &text)
{
    const auto found = markers_.find(entry);
    if (found != markers_.end()) {
        found->second->setToolTip(text);
    }
}

void MapView::highlightMarker(int entry)
{
    if (entry == highlighted_) {
        return;
    }
    for (const int number : {highlighted_, entry}) {
        const auto found = markers_.find(number);
        if (found != markers_.end()) {
            found->second->setHighlighted(number == entry && number != 0);
        }
    }
    highlighted_ = entry;
}

void MapView::showSelection(const std::vector<int> &entries)
{
    bool changed = false;
    for (const auto &[entry, item] : markers_) {
        const bool selected = std::binary_search(entries.begin(), entries.end(), entry);
        changed = changed || selected != item->isInSelection();
        item->setInSelection(selected);
    }
    // The markers moving with a drag are the selection's: another selection ends the drag.
    if (changed && press_ && press_->dragging && press_->entry != 0) {
        cancelDrag(press_->entry);
    }
}

void MapView::showMarkerInSelection(int entry, bool inSelection)
{
    const auto found = markers_.find(entry);
    if (found != markers_.end()) {
        found->second->setInSelection(inSelection);
    }
}

void MapView::cancelDrag(int entry)
{
    if (!press_ || press_->entry == 0) {
        return;
    }
    const bool moving = press_->entry == entry ||
                        std::any_of(press_->group.begin(), press_->group.end(),
                                    [entry](const MarkerItem *item) { return item->entry() == entry; });
    if (moving) {
        restoreDraggedMarkers();
        press_.reset();
    }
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
    const QTransform toDevice =
        QTransform::fromTranslate(item.pos().x(), item.pos().y()) * viewportTransform() *
        QTransform::fromScale(ratio, ratio);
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

QPointF MapView::draggedCorner(const MarkerItem &item, const QPointF &viewportPoint) const
{
    const QPointF corner = mapPoint(viewportPoint) - press_->grab;
    const Marker &marker = item.marker();
    return {clampedMarkerLeft(static_cast<float>(corner.x()), marker.width),
            clampedMarkerTop(static_cast<float>(corner.y()), marker.height)};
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
    if ((event->button() != Qt::LeftButton && event->button() != Qt::RightButton) || press_) {
        return;
    }
    // A shown, enabled marker takes every button over it, so the map never sees that click.
    const MarkerItem *marker = markerAt(at);
    press_ = Press{event->button(), marker != nullptr ? marker->entry() : 0, at, mapPoint(at),
                   event->modifiers(), {}, false, {}, {}};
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
        showGroupDraggedTo(at);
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

void MapView::showGroupDraggedTo(const QPointF &viewportPoint)
{
    MarkerItem *dragged = markers_.at(press_->entry);
    if (press_->group.size() < 2) {
        dragged->showDraggedTo(draggedCorner(*dragged, viewportPoint));
        return;
    }
    const QPointF corner = mapPoint(viewportPoint) - press_->grab;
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
        showGroupDraggedTo(at);
    }
    const Press press = std::move(*press_);
    press_.reset();
    if (press.entry != 0) {
        const auto found = markers_.find(press.entry);
        if (press.button != Qt::LeftButton || found == markers_.end()) {
            return;
        }
        if (press.dragging) {
            const QPointF corner = found->second->pos();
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
    const double pixels = -static_cast<double>(turned) / kWheelNotch *
                          QApplication::wheelScrollLines() * kScrollStep;
    if (sideways || (event->modifiers() & Qt::ShiftModifier) != 0) {
        scrollBy({pixels, 0});
    } else {
        scrollBy({0, pixels});
    }
}

// Plain and Shift+arrows move the selection, Escape empties it or drops the selection rectangle
// being drawn; every other key is the scroll area's.
void MapView::keyPressEvent(QKeyEvent *event)
{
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
    const std::optional<QPointF> direction = arrowDirection(event->key());
    if (direction && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        event->accept();
        emit selectionNudged(*direction * (modifiers == Qt::ShiftModifier ? kLargeNudge : kNudge));
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

bool MapView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        pointerAt(std::nullopt);
    } else if (event->type() == QEvent::Enter) {
        pointerAt(static_cast<QEnterEvent *>(event)->position());
    }
    return QGraphicsView::viewportEvent(event);
}

void MapView::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, kBeyondMapBackground);
    painter->fillRect(rect & kDrawingArea, kMapBackground);
}

} // namespace grhw
