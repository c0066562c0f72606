/*
 * Lets screen readers walk a map view as a tree of markers and hear of changes to them. Qt asks a
 * factory for the view's element, which lists the markers afresh on each query and fetches each
 * child from the view's MapAccessibility. That object keeps an id per entry number, while the
 * elements themselves sit in Qt's cache and look their marker up again on every call. Changes run
 * the other way: MapView calls the marker... methods, which send Qt an event about the element.
 * MapView must announce a removal before it deletes the item, since the element reads its data
 * from there.
 */
#include "mapwindow/map_accessibility.h"

#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace grhw {
namespace {

// The markers a screen reader meets, in entry order; the template marker (0) is none of them.
std::vector<int> accessibleMarkers(const MapView &view)
{
    // The numbers come from a map sorted by entry, so a child's index is its place among the
    // entries, not its number: 0, 1, 2, 5 becomes 1, 2, 5, and index 2 is entry 5.
    std::vector<int> entries = view.markerNumbers();
    entries.erase(std::remove(entries.begin(), entries.end(), 0), entries.end());
    return entries;
}

// One marker as an accessible element. It has no QObject behind it, so Qt knows it by its
// registered id alone, and it holds the entry number rather than the item, so a deleted marker
// makes it invalid instead of leaving a dangling pointer.
class MarkerElement : public QAccessibleInterface
{
public:
    MarkerElement(MapView &view, int entry) : view_(&view), entry_(entry) {}

    int entry() const { return entry_; }

    bool isValid() const override { return item() != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return view_ != nullptr ? view_->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        return view_ != nullptr ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface *child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface * /*child*/) const override { return -1; }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        const MarkerItem *marker = item();
        if (marker == nullptr) {
            return {};
        }
        switch (type) {
        case QAccessible::Name:
            // Asking for the name may bring an outdated one up to date, which sends a NameChanged
            // event from within this call. The view clears the outdated flag first, so a listener
            // that reads the name again does not start another round.
            return view_->markerName(entry_);
        case QAccessible::Description:
            return isCurrent() ? QStringLiteral("The current entry's marker")
                               : QStringLiteral("A marker on the map");
        default:
            return {};
        }
    }
    void setText(QAccessible::Text /*type*/, const QString & /*text*/) override {}

    QRect rect() const override
    {
        const MarkerItem *marker = item();
        if (marker == nullptr) {
            return {};
        }
        // From the item's own coordinates to the map, then to viewport pixels, then to the screen.
        // toAlignedRect rounds outwards, so a span from 10.4 to 20.2 becomes 10 to 21 and no part
        // of the marker is cut off.
        const QRectF onMap = marker->markerRect().translated(marker->pos());
        const QRect inViewport =
            QRectF(view_->viewportPoint(onMap.topLeft()), view_->viewportPoint(onMap.bottomRight()))
                .toAlignedRect();
        return inViewport.translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::Graphic; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const MarkerItem *marker = item();
        if (marker == nullptr) {
            state.invalid = true;
            return state;
        }
        state.invisible = !marker->isVisible();
        state.disabled = !marker->isEnabled();
        state.selectable = true;
        state.selected = marker->isInSelection();
        state.focusable = true;
        state.focused = isCurrent() && view_->hasFocus();
        return state;
    }

private:
    const MarkerItem *item() const
    {
        return view_ != nullptr ? view_->markerItem(entry_) : nullptr;
    }
    bool isCurrent() const { return view_ != nullptr && view_->highlightedMarker() == entry_; }

    QPointer<MapView> view_;
    int entry_;
};

// The view itself, whose children are its markers rather than its viewport and scroll bars.
class MapViewElement : public QAccessibleWidget
{
public:
    explicit MapViewElement(MapView *view) : QAccessibleWidget(view, QAccessible::Canvas) {}

    int childCount() const override { return static_cast<int>(accessibleMarkers(view()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        const std::vector<int> entries = accessibleMarkers(view());
        if (index < 0 || index >= static_cast<int>(entries.size())) {
            return nullptr;
        }
        // Walking to a child is what makes its element; counting the children makes none.
        return view().accessibility().marker(entries[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *marker = dynamic_cast<const MarkerElement *>(child);
        if (marker == nullptr) {
            return -1;
        }
        const std::vector<int> entries = accessibleMarkers(view());
        const auto found = std::find(entries.begin(), entries.end(), marker->entry());
        return found != entries.end() ? static_cast<int>(found - entries.begin()) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPointF inViewport = view().viewport()->mapFromGlobal(QPointF(x, y));
        const MarkerItem *marker = view().markerUnder(inViewport);
        // The template marker can lie under the point too; marker() answers nullptr for its entry
        // 0.
        return marker != nullptr ? view().accessibility().marker(marker->entry()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!view().hasFocus()) {
            return nullptr;
        }
        return view().accessibility().marker(view().highlightedMarker());
    }

private:
    MapView &view() const { return *static_cast<MapView *>(widget()); }
};

QAccessibleInterface *mapViewElement(const QString &className, QObject *object)
{
    // Asked first with the object's own class; its base classes keep Qt's answer.
    if (className != QLatin1String(MapView::staticMetaObject.className())) {
        // With nullptr Qt goes on to its other factories and then to the object's base classes.
        return nullptr;
    }
    auto *view = qobject_cast<MapView *>(object);
    return view != nullptr ? new MapViewElement(view) : nullptr;
}

} // namespace

void presentMapToScreenReaders()
{
    QAccessible::installFactory(mapViewElement); // kept once, however often installed
}

MapAccessibility::~MapAccessibility()
{
    // Nothing else ties these elements to the view's lifetime, so they are taken out of Qt's cache
    // here. No ObjectDestroyed events are sent for them.
    for (const auto &[entry, id] : made_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface *MapAccessibility::marker(int entry)
{
    if (entry == 0 || view_.markerItem(entry) == nullptr) {
        return nullptr;
    }
    const auto found = made_.find(entry);
    if (found != made_.end()) {
        return QAccessible::accessibleInterface(found->second);
    }
    auto *element = new MarkerElement(view_, entry);
    // Registering hands the element to Qt's cache, which owns it from then on: it is released
    // through deleteAccessibleInterface, never with delete.
    made_.emplace(entry, QAccessible::registerAccessibleInterface(element));
    return element;
}

void MapAccessibility::tell(int entry, QAccessible::Event type)
{
    // Checked before marker(), which would otherwise make an element for every change with nobody
    // listening.
    if (!QAccessible::isActive()) {
        return;
    }
    if (QAccessibleInterface *element = marker(entry)) {
        QAccessibleEvent event(element, type);
        QAccessible::updateAccessibility(&event);
    }
}

void MapAccessibility::markerCreated(int entry)
{
    tell(entry, QAccessible::ObjectCreated);
}

// Told while the marker's element can still say where it stood.
void MapAccessibility::markerRemoved(int entry)
{
    // Looked up directly rather than through marker(), so that no element is made merely to
    // announce its end.
    const auto found = made_.find(entry);
    if (found == made_.end()) {
        return;
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent event(QAccessible::accessibleInterface(found->second),
                               QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&event);
    }
    // Deleted whether or not anyone listens, and after the event, which still refers to the
    // element.
    QAccessible::deleteAccessibleInterface(found->second);
    made_.erase(found);
}

void MapAccessibility::markerNameChanged(int entry)
{
    tell(entry, QAccessible::NameChanged);
}

void MapAccessibility::markerDescriptionChanged(int entry)
{
    tell(entry, QAccessible::DescriptionChanged);
}

// `changed` marks which flags differ, not their new values: for a marker leaving the selection,
// changed.selected is true while the element's state() reports selected as false.
void MapAccessibility::markerStateChanged(int entry, QAccessible::State changed)
{
    if (!QAccessible::isActive()) {
        return;
    }
    if (QAccessibleInterface *element = marker(entry)) {
        QAccessibleStateChangeEvent event(element, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void MapAccessibility::markerFocused(int entry)
{
    // When no entry is current the view passes 0, for which marker() has no element, so nothing is
    // told.
    tell(entry, QAccessible::Focus);
}

} // namespace grhw
