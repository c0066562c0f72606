#pragma once

// The View menu: Zoom In, Zoom Out, Fit Map and Actual Size of the Map window's view, then Show
// Grid, Snap to Grid and Grid Size of the view's grid, then the panels. Its shortcuts work in
// every window of the program; Zoom In and Zoom Out are enabled only while the zoom can go
// further that way, and the grid's items show the view's grid as it stands.

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace grhw {

class MapView;

QList<QKeySequence> zoomInShortcuts();     // Ctrl++, Ctrl+=
QList<QKeySequence> zoomOutShortcuts();    // Ctrl+-
QList<QKeySequence> fitMapShortcuts();     // Ctrl+0
QList<QKeySequence> actualSizeShortcuts(); // Ctrl+1
QList<QKeySequence> showGridShortcuts();   // Ctrl+G
QList<QKeySequence> snapToGridShortcuts(); // Ctrl+Shift+G

class ViewMenu : public QObject
{
    Q_OBJECT

public:
    // Adds the menu to `menuBar` before the menu of `before` (at the end for nullptr).
    ViewMenu(QMenuBar *menuBar, QAction *before, MapView &view);

    // Adds a checkable item for showing a panel (Problems, Levels, History), after the zoom
    // items and a separator, with its access key; its shortcut works in every window.
    QAction *addPanelItem(const char *name, const char *caption, char key,
                          const QKeySequence &shortcut);

private:
    void addGridItems();
    void showItemStates();
    void showGridStates();

    MapView &view_;
    QAction *zoomIn_ = nullptr;
    QAction *zoomOut_ = nullptr;
    QAction *showGrid_ = nullptr;
    QAction *snapToGrid_ = nullptr;
    QList<QAction *> gridSizes_; // in the order of kGridSizes
    QMenu *menu_ = nullptr;
    bool panelItemsBegun_ = false;
};

} // namespace grhw
