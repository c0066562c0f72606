#pragma once

// What screen readers are told of the map: the view is an element named "Map" whose children
// are its markers, in entry order, each named with its tooltip's words ("Entry 3: Gunner, Rank
// 1, Team 2, X 3000, Z 5500"), with its state: selected, focused while it is the current entry's
// and the view has the keyboard focus, invisible while hidden. A marker's element is made only
// when a screen reader (or a test walking the tree) first asks for it, and changes are told only
// while a screen reader's bridge listens, so the map costs nothing without one.

#include <QAccessible>

#include <map>

namespace grhw {

class MapView;

// Installs, once for the process, the means by which every MapView is presented as above.
void presentMapToScreenReaders();

// The markers' elements of one view, and the events that tell screen readers of their changes.
class MapAccessibility
{
public:
    explicit MapAccessibility(MapView &view) : view_(view) {}
    ~MapAccessibility();
    MapAccessibility(const MapAccessibility &) = delete;
    MapAccessibility &operator=(const MapAccessibility &) = delete;

    // The element of marker `entry`, made on the first call; nullptr when the view has no such
    // marker.
    QAccessibleInterface *marker(int entry);

    void markerCreated(int entry);
    void markerRemoved(int entry);
    void markerNameChanged(int entry);
    void markerDescriptionChanged(int entry); // it became current, or no longer is
    void markerStateChanged(int entry, QAccessible::State changed);
    // The marker has become the one the keyboard is on: screen readers read it out.
    void markerFocused(int entry);

private:
    void tell(int entry, QAccessible::Event type);

    MapView &view_;
    std::map<int, QAccessible::Id> made_; // by entry number; the elements are Qt's cache's
};

} // namespace grhw
