#pragma once

// The panels below the map make their contents (an item view, its buttons) only when they are
// first shown or first read: an item view is not free to make, and most starts of the editor
// show no panel at all.

class QWidget;

namespace grhw {

// Contents just made as children of `panel`, one of the row of panels below the map (a
// QSplitter), with `focusTaker` the one of them that takes the keyboard focus: they show with
// the panel (made while it shows, they would stay hidden), and the focus taker stands in the
// window's focus order after those of the panels before it, as the panels stand, not at the end
// where a widget made later goes. Each panel's focus taker is its focus proxy.
void showMadeContents(QWidget &panel, QWidget &focusTaker);

} // namespace grhw
