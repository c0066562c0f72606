#include "mapwindow/map_window.h"

#include "mapwindow/map_view.h"

#include "document/level_document.h"
#include "model/grid.h"
#include "model/level.h"
#include "model/marker_drag.h"
#include "model/navigation.h"
#include "model/numbers.h"
#include "model/placement.h"
#include "render/twips.h"
#include "ui/accessibility.h"
#include "ui/look.h"
#include "ui/widget_contract.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace grhw {
namespace {

// Small enough for any screen, large enough to see where one is on the map.
constexpr QSize kMinimumSize(240, 180);

std::optional<MouseButton> modelButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    default:
        return std::nullopt;
    }
}

QString fieldText(const Level &level, int entry, Field field)
{
    return QString::fromStdString(level.field(entry, field));
}

} // namespace

MapWindow::MapWindow(LevelDocument &document, const PalettePictures &pictures,
                     std::function<bool()> close)
    : document_(document), level_(document.level()), close_(std::move(close))
{
    setObjectName(QString::fromLatin1(kMapWindowName));
    setWindowTitle(QStringLiteral("Map"));
    setWindowFlags(frameWithoutMaximizeButton());
    setMinimumSize(kMinimumSize);

    auto *mapAndPanels = new QSplitter(Qt::Vertical, this);
    mapAndPanels->setChildrenCollapsible(false);
    view_ = new MapView(pictures, mapAndPanels);
    view_->setMarkerNaming([this](int entry) { return markerName(entry); });
    view_->setObjectName(QString::fromLatin1(kMapViewName));
    describeForScreenReaders(
        view_, QStringLiteral("Map"),
        QStringLiteral("The level's markers: Tab and Shift+Tab step through the entries, "
                       "Ctrl and the arrow keys move the cursor, Enter places there and the "
                       "Menu key switches the palette"));
    panels_ = new QSplitter(Qt::Horizontal, mapAndPanels);
    panels_->setObjectName(QString::fromLatin1(kMapPanelsName));
    panels_->setChildrenCollapsible(false);
    panels_->hide();
    mapAndPanels->setStretchFactor(0, 3);
    mapAndPanels->setStretchFactor(1, 1);
    auto *statusBar = new QStatusBar(this);
    statusBar_ = statusBar;
    // The pointer and the zoom are one part of the status bar; later parts stand beside it.
    status_ = new QLabel(statusBar);
    status_->setObjectName(QString::fromLatin1(kMapStatusName));
    status_->setAccessibleDescription(
        QStringLiteral("Where the pointer is on the map, in map units, and the zoom"));
    statusBar->addWidget(status_);
    recoveryTrouble_ = new QLabel(statusBar);
    recoveryTrouble_->setObjectName(QString::fromLatin1(kRecoveryTroubleName));
    recoveryTrouble_->setTextFormat(Qt::PlainText); // the system's words, whatever they hold
    // At the right, apart from the pointer text: the pointer moving around never moves it.
    statusBar->addPermanentWidget(recoveryTrouble_);
    showRecoveryTrouble();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mapAndPanels, 1);
    layout->addWidget(statusBar);

    connect(view_, &MapView::released, this, &MapWindow::mapReleased);
    connect(view_, &MapView::markerClicked, this, &MapWindow::markerClicked);
    connect(view_, &MapView::markerDragStarted, this, &MapWindow::markerDragStarted);
    connect(view_, &MapView::markerDropped, this, &MapWindow::markerDropped);
    connect(view_, &MapView::entryStepRequested, this, &MapWindow::stepEntry);
    connect(view_, &MapView::boxSelected, this, &MapWindow::boxSelected);
    connect(view_, &MapView::selectionNudged, this, &MapWindow::selectionNudged);
    connect(view_, &MapView::selectionCleared, this, [this] { document_.clearSelection(); });
    connect(view_, &MapView::zoomChanged, this, &MapWindow::showStatus);
    connect(view_, &MapView::pointerMoved, this, &MapWindow::showStatus);
    connect(&document_, &LevelDocument::recoveryTroubleChanged, this,
            &MapWindow::showRecoveryTrouble);

    for (int entry = 0; entry <= level_.highestMarker(); ++entry) {
        if (level_.hasMarker(entry)) {
            markerCreated(entry);
        }
    }
    showCurrentEntry();
    selectionChanged();
    showStatus();
    // The drawing area whole at 100 %, the status line below it.
    const QSize area =
        mapToPixels(1.0).mapRect(QRectF(0, 0, kMapAreaWidth, kMapAreaHeight)).size().toSize();
    resize(area.width(), area.height() + statusBar->sizeHint().height());
    level_.addObserver(this);
    document_.addSelectionObserver(this);
}

MapWindow::~MapWindow()
{
    document_.removeSelectionObserver(this);
    level_.removeObserver(this);
}

void MapWindow::fitInto(const QRect &available, const QPoint &corner, const QSize &frame)
{
    if (available.contains(QRect(corner, size() + frame))) {
        return;
    }
    const QSize room(available.right() + 1 - corner.x(), available.bottom() + 1 - corner.y());
    resize((room - frame).expandedTo(minimumSize()));
    view_->keepMapFitted();
}

void MapWindow::addPanel(QWidget *panel)
{
    panel->hide();
    panels_->addWidget(panel);
}

void MapWindow::setPanelShown(QWidget *panel, bool shown)
{
    panel->setVisible(shown);
    bool any = false;
    for (int i = 0; i < panels_->count(); ++i) {
        any = any || !panels_->widget(i)->isHidden();
    }
    panels_->setVisible(any);
}

void MapWindow::togglePanel(QWidget *panel)
{
    const bool show = panel->isHidden();
    setPanelShown(panel, show);
    if (show) {
        activateWindow();
        panel->setFocus(Qt::ShortcutFocusReason);
    }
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
    // Map units keep the fraction of a pixel the pointer reports, in single precision.
    MapPoint at{static_cast<float>(position.x()), static_cast<float>(position.y())};
    if (*pressed == MouseButton::Left && view_->grid().snap) {
        at = snappedPlacement(at, view_->grid().size);
    }
    document_.releaseOnMap(*pressed, at.x, at.y);
}

// Ctrl takes the marker in or out of the selection, Shift adds it.
void MapWindow::markerClicked(int entry, Qt::KeyboardModifiers modifiers)
{
    using Gesture = LevelDocument::SelectionGesture;
    const Gesture gesture = (modifiers & Qt::ControlModifier) != 0 ? Gesture::Toggle
                            : (modifiers & Qt::ShiftModifier) != 0 ? Gesture::Add
                                                                   : Gesture::Only;
    document_.clickMarker(entry, gesture);
}

// A marker not selected is selected alone as its drag starts, so that the selection the view
// moves is the one the drop moves. Its entry becomes the current one only at the drop, inside
// the drag's step, so that Undo of the drag brings back the entry that was current before it.
void MapWindow::markerDragStarted(int entry)
{
    if (document_.selection().contains(level_, entry)) {
        document_.interact();
    } else {
        document_.selectEntries({entry}, false);
    }
}

void MapWindow::markerDropped(int entry, float left, float top)
{
    document_.dropMarker(entry, left, top);
}

// Tab and Shift+Tab, as Next and Prev; the new current entry's marker is brought into sight.
void MapWindow::stepEntry(bool forward)
{
    if (!(forward ? document_.next() : document_.prev())) {
        return;
    }
    if (const Marker *marker = level_.marker(currentEntryNumber(level_)); marker && marker->shown) {
        view_->scrollIntoView(QPointF(marker->left + marker->width, marker->top + marker->height));
        view_->scrollIntoView(QPointF(marker->left, marker->top));
    }
}

void MapWindow::boxSelected(const QRectF &area, Qt::KeyboardModifiers modifiers)
{
    const MapRect rect{static_cast<float>(area.left()), static_cast<float>(area.top()),
                       static_cast<float>(area.right()), static_cast<float>(area.bottom())};
    const bool add = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    document_.selectEntries(entriesTouchedBy(level_, rect), add);
}

void MapWindow::selectionNudged(const QPointF &offset)
{
    document_.nudgeSelection({static_cast<float>(offset.x()), static_cast<float>(offset.y())});
}

void MapWindow::showSelectionOf(int entry)
{
    view_->showMarkerInSelection(entry, document_.selection().contains(level_, entry));
}

void MapWindow::selectionChanged()
{
    view_->showSelection(document_.selection().entries(level_));
}

void MapWindow::showMarkerOf(int entry)
{
    if (const Marker *marker = level_.marker(entry)) {
        view_->showMarker(entry, *marker);
        view_->markerNameOutdated(entry);
    }
}

// "Entry 3: Gunner, Rank 1, Team 2, X 3000, Z 5500": the marker's picture and the entry's texts.
QString MapWindow::markerName(int entry) const
{
    const Marker *marker = level_.marker(entry);
    if (marker == nullptr || entry == 0) {
        return {};
    }
    return QStringLiteral("Entry %1: %2, Rank %3, Team %4, X %5, Z %6")
        .arg(QString::number(entry), QString::fromLatin1(typeName(marker->picture)),
             fieldText(level_, entry, Field::Rank), fieldText(level_, entry, Field::Team),
             fieldText(level_, entry, Field::XPos), fieldText(level_, entry, Field::ZPos));
}

void MapWindow::showCurrentEntry()
{
    view_->highlightMarker(currentEntryNumber(level_));
}

// "X: 4500  Z: 5500  Zoom: 100%", the position as X Pos and Z Pos would read it.
QString MapWindow::statusText() const
{
    QString zoom = QStringLiteral("Zoom: ") + zoomText(view_->zoom());
    const std::optional<QPointF> pointer = view_->pointerOnDrawingArea();
    if (!pointer) {
        return zoom;
    }
    const float x = static_cast<float>(pointer->x());
    const float z = static_cast<float>(kMapSize) - static_cast<float>(pointer->y());
    return QStringLiteral("X: %1  Z: %2  %3")
        .arg(QString::fromStdString(numberText(roundHalfEven(x) + 0.0)),
             QString::fromStdString(numberText(roundHalfEven(z) + 0.0)), zoom);
}

void MapWindow::showStatus()
{
    const QString text = statusText();
    if (status_->text() != text) {
        status_->setText(text);
        // A new accessible name is told to screen readers as it is set.
        status_->setAccessibleName(QStringLiteral("Status: ") + text);
    }
}

void MapWindow::showRecoveryTrouble()
{
    const QString text = QString::fromStdString(document_.recoveryTrouble());
    recoveryTrouble_->setText(text);
    recoveryTrouble_->setAccessibleName(text);
    recoveryTrouble_->setVisible(!text.isEmpty());
}

void MapWindow::fieldTextChanged(int entry, Field field)
{
    if (field != Field::Type) {
        view_->markerNameOutdated(entry);
    }
}

void MapWindow::markerCreated(int entry)
{
    showMarkerOf(entry);
    showSelectionOf(entry);
}

// The selection holds entries, not numbers: a renumbered marker shows its new entry's state.
void MapWindow::entryIdChanged(int entry)
{
    showSelectionOf(entry);
}

void MapWindow::markerDestroyed(int entry)
{
    view_->removeMarker(entry);
}

// A change from elsewhere while the marker is pressed or dragged (a shortcut, say) ends the drag:
// the drop would otherwise move whatever the entry has become.
void MapWindow::markerChanged(int entry)
{
    view_->cancelDrag(entry);
    showMarkerOf(entry);
}

void MapWindow::counterChanged(Counter counter)
{
    if (counter == Counter::CurrentEntry) {
        showCurrentEntry();
    }
}

} // namespace grhw
