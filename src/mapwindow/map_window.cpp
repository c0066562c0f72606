#include "map_window.h"

#include "marker_widget.h"

#include "document/level_document.h"
#include "model/level.h"
#include "model/marker_drag.h"
#include "model/placement.h"
#include "ui/look.h"
#include "ui/twips.h"
#include "ui/widget_contract.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include <optional>
#include <utility>

namespace grhw {
namespace {

std::optional<MouseButton> modelButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

MapArea::MapArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kMapAreaName));
}

void MapArea::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void MapArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit released(event->button(), event->position());
}

MapWindow::MapWindow(LevelDocument &document, const PalettePictures &pictures,
                     std::function<bool()> close)
    : document_(document), level_(document.level()), pictures_(pictures), close_(std::move(close))
{
    setObjectName(QString::fromLatin1(kMapWindowName));
    setWindowTitle(QStringLiteral("Map"));
    setWindowFlags(frameWithoutMaximizeButton());

    mapArea_ = new MapArea(this);
    mapArea_->setGeometry(twipsRect(0, 0, kMapAreaWidthTwips, kMapAreaHeightTwips));
    setFixedSize(mapArea_->size());
    connect(mapArea_, &MapArea::released, this, &MapWindow::mapReleased);

    for (int entry = 0; entry <= level_.highestMarker(); ++entry) {
        if (level_.hasMarker(entry)) {
            markerCreated(entry);
        }
    }
    level_.addObserver(this);
}

MapWindow::~MapWindow()
{
    level_.removeObserver(this);
}

void MapWindow::closeEvent(QCloseEvent *event)
{
    event->setAccepted(close_());
}

void MapWindow::mapReleased(Qt::MouseButton button, QPointF position)
{
    const std::optional<MouseButton> pressed = modelButton(button);
    if (!pressed) {
        return;
    }
    // Map units keep the fraction of a pixel the pointer reports.
    const QPointF twips = pixelsToTwips(position);
    document_.releaseOnMap(*pressed, static_cast<float>(twips.x()), static_cast<float>(twips.y()));
}

void MapWindow::markerClicked(int entry)
{
    document_.clickMarker(entry, LevelDocument::SelectionGesture::Only);
}

// The dragged marker's entry becomes the current one only at the drop, inside the drag's step,
// so that Undo of the drag brings back the entry that was current before it.
void MapWindow::markerDragStarted(int /*entry*/)
{
    document_.interact();
}

void MapWindow::markerDropped(int entry, float left, float top)
{
    document_.dropMarker(entry, left, top);
}

void MapWindow::showMarkerOf(int entry)
{
    const Marker *marker = level_.marker(entry);
    const auto found = markers_.find(entry);
    if (marker != nullptr && found != markers_.end()) {
        found->second->showMarker(*marker);
    }
}

// A marker with a higher number lies on top of one with a lower number, whatever the order in
// which they were made. A widget just made already lies on top of its siblings.
void MapWindow::stackByNumber(MarkerWidget *marker)
{
    const auto above = markers_.upper_bound(marker->entry());
    if (above != markers_.end()) {
        marker->stackUnder(above->second);
    }
}

void MapWindow::markerCreated(int entry)
{
    if (markers_.count(entry) != 0) {
        return;
    }
    auto *marker = new MarkerWidget(entry, pictures_, mapArea_);
    markers_[entry] = marker;
    stackByNumber(marker);
    connect(marker, &MarkerWidget::clicked, this, &MapWindow::markerClicked);
    connect(marker, &MarkerWidget::dragStarted, this, &MapWindow::markerDragStarted);
    connect(marker, &MarkerWidget::dropped, this, &MapWindow::markerDropped);
    showMarkerOf(entry);
}

void MapWindow::markerDestroyed(int entry)
{
    const auto found = markers_.find(entry);
    if (found != markers_.end()) {
        delete found->second;
        markers_.erase(found);
    }
}

// A change from elsewhere while the marker is pressed or dragged (a shortcut, say) ends the drag:
// the drop would otherwise move whatever the entry has become.
void MapWindow::markerChanged(int entry)
{
    const auto found = markers_.find(entry);
    if (found != markers_.end()) {
        found->second->cancelDrag();
    }
    showMarkerOf(entry);
}

} // namespace grhw
