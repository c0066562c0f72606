/*
 * Builds the View menu and keeps its items in step with the map view. A triggered item calls the
 * view, and the view's zoomChanged and gridChanged bring control back to showItemStates and
 * showGridStates, which read the view's values afresh. The menu so holds no zoom or grid state of
 * its own beyond what its items display. The constructor adds the zoom items and then the grid
 * items; panel items follow through addPanelItem.
 */
#include "mapwindow/view_menu.h"

#include "mapwindow/map_view.h"

#include "ui/menu_items.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace grhw {

QList<QKeySequence> zoomInShortcuts()
{
    // On a US keyboard plus is Shift with the equals key, so the second sequence zooms in without
    // Shift.
    return {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
}

QList<QKeySequence> zoomOutShortcuts()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Minus)};
}

QList<QKeySequence> fitMapShortcuts()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_0)};
}

QList<QKeySequence> actualSizeShortcuts()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_1)};
}

QList<QKeySequence> showGridShortcuts()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_G)};
}

QList<QKeySequence> snapToGridShortcuts()
{
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)};
}

ViewMenu::ViewMenu(QMenuBar *menuBar, QAction *before, MapView &view)
    : QObject(menuBar), view_(view)
{
    // Made at the end of the menu bar, then moved before `before`.
    menu_ = addMenu(menuBar, kViewMenuName, "View", 'V');
    if (before != nullptr) {
        menuBar->removeAction(menu_->menuAction());
        menuBar->insertAction(before, menu_->menuAction());
    }
    // `command` is a member function of MapView, connected with the view as receiver, so the
    // connection ends when the view is destroyed.
    const auto addItem = [this](const char *name, const char *caption, char key,
                                const QList<QKeySequence> &shortcuts, auto command) {
        QAction *action = addMenuItem(menu_, name, caption, key);
        setApplicationShortcuts(action, shortcuts);
        connect(action, &QAction::triggered, &view_, command);
        return action;
    };
    // Only the two zoom steps are kept in members, as showItemStates enables and disables them;
    // Fit Map and Actual Size stay as they are made.
    zoomIn_ = addItem(kZoomInMenuItemName, "Zoom In", 'I', zoomInShortcuts(), &MapView::zoomIn);
    zoomOut_ =
        addItem(kZoomOutMenuItemName, "Zoom Out", 'O', zoomOutShortcuts(), &MapView::zoomOut);
    addItem(kFitMapMenuItemName, "Fit Map", 'F', fitMapShortcuts(), &MapView::fitMap);
    addItem(kActualSizeMenuItemName, "Actual Size", 'A', actualSizeShortcuts(),
            &MapView::actualSize);
    connect(&view_, &MapView::zoomChanged, this, &ViewMenu::showItemStates);
    // Needs zoomIn_ and zoomOut_ set, and gives them their first state, since the signal reports
    // only later changes.
    showItemStates();
    addGridItems();
}

void ViewMenu::addGridItems()
{
    menu_->addSeparator();
    const auto addToggle = [this](const char *name, const char *caption, char key,
                                  const QList<QKeySequence> &shortcuts, bool GridOptions::*option) {
        QAction *action = addMenuItem(menu_, name, caption, key);
        action->setCheckable(true);
        setApplicationShortcuts(action, shortcuts);
        // Listens to triggered, not toggled: setChecked in showGridStates emits toggled but not
        // triggered, so showing the view's state does not set the grid again.
        connect(action, &QAction::triggered, this, [this, option](bool checked) {
            // Changes one option in a copy of the view's present grid and hands back the whole, so
            // switching the snap leaves the size and the visibility alone.
            GridOptions grid = view_.grid();
            grid.*option = checked;
            view_.setGrid(grid);
        });
        return action;
    };
    showGrid_ = addToggle(kShowGridMenuItemName, "Show Grid", 'G', showGridShortcuts(),
                          &GridOptions::shown);
    snapToGrid_ = addToggle(kSnapToGridMenuItemName, "Snap to Grid", 'S', snapToGridShortcuts(),
                            &GridOptions::snap);
    QMenu *sizes = addSubmenu(menu_, "Grid_Size", "Grid Size", 'z');
    auto *group = new QActionGroup(sizes);
    group->setExclusive(true);
    // Each size's access key is its first digit that no smaller size takes: 1, 3, 6, 5.
    QString keysTaken;
    for (const int size : kGridSizes) {
        const QString caption = QString::number(size);
        // The first digit stands as the key if all digits of the caption are taken; two sizes then
        // share it.
        QChar key = caption.front();
        for (const QChar digit : caption) {
            if (!keysTaken.contains(digit)) {
                key = digit;
                break;
            }
        }
        keysTaken += key;
        QAction *action = addMenuItem(sizes, gridSizeMenuItemName(size).toLatin1().constData(),
                                      caption.toLatin1().constData(), key.toLatin1());
        action->setCheckable(true);
        group->addAction(action);
        // Takes `size` by value, because the action runs long after the loop variable is gone.
        connect(action, &QAction::triggered, this, [this, size] {
            GridOptions grid = view_.grid();
            grid.size = size;
            view_.setGrid(grid);
        });
        // showGridStates pairs these with kGridSizes by index, so every size must add exactly one
        // action, in order.
        gridSizes_.append(action);
    }
    connect(&view_, &MapView::gridChanged, this, &ViewMenu::showGridStates);
    // Comes last because it dereferences both toggles and every size item.
    showGridStates();
}

QAction *ViewMenu::addPanelItem(const char *name, const char *caption, char key,
                                const QKeySequence &shortcut)
{
    // The first panel item brings the separator that sets the panels apart; later ones join the
    // same group. The caller connects the returned action and keeps its check mark right, as
    // nothing here does.
    if (!panelItemsBegun_) {
        menu_->addSeparator();
        panelItemsBegun_ = true;
    }
    QAction *action = addMenuItem(menu_, name, caption, key);
    action->setCheckable(true);
    setApplicationShortcuts(action, {shortcut});
    return action;
}

void ViewMenu::showGridStates()
{
    const GridOptions &grid = view_.grid();
    showGrid_->setChecked(grid.shown);
    snapToGrid_->setChecked(grid.snap);
    for (std::size_t i = 0; i < kGridSizes.size(); ++i) {
        // A size that is not in kGridSizes leaves every size item unchecked.
        gridSizes_[static_cast<qsizetype>(i)]->setChecked(kGridSizes[i] == grid.size);
    }
}

void ViewMenu::showItemStates()
{
    // The zoom may lie between two steps, and then both items are enabled; this relies on
    // kZoomSteps running from smallest to largest.
    zoomIn_->setEnabled(view_.zoom() < kZoomSteps.back());
    zoomOut_->setEnabled(view_.zoom() > kZoomSteps.front());
}

} // namespace grhw
