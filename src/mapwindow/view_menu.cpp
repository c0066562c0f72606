#include "view_menu.h"

#include "map_view.h"

#include "ui/widget_contract.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace grhw {

QList<QKeySequence> zoomInShortcuts()
{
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
    auto *menu = new QMenu(QStringLiteral("View"), menuBar);
    menu_ = menu;
    menu->setObjectName(QString::fromLatin1(kViewMenuName));
    menuBar->insertMenu(before, menu);
    const auto addItem = [this, menu](const char *name, const char *caption,
                                      const QList<QKeySequence> &shortcuts, auto command) {
        QAction *action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(shortcuts);
        // The keys work in the Map window too, which has no menu of its own.
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, &view_, command);
        return action;
    };
    zoomIn_ = addItem(kZoomInMenuItemName, "Zoom In", zoomInShortcuts(), &MapView::zoomIn);
    zoomOut_ = addItem(kZoomOutMenuItemName, "Zoom Out", zoomOutShortcuts(), &MapView::zoomOut);
    addItem(kFitMapMenuItemName, "Fit Map", fitMapShortcuts(), &MapView::fitMap);
    addItem(kActualSizeMenuItemName, "Actual Size", actualSizeShortcuts(), &MapView::actualSize);
    connect(&view_, &MapView::zoomChanged, this, &ViewMenu::showItemStates);
    showItemStates();
    addGridItems();
}

void ViewMenu::addGridItems()
{
    menu_->addSeparator();
    const auto addToggle = [this](const char *name, const char *caption,
                                  const QList<QKeySequence> &shortcuts, bool GridOptions::*option) {
        QAction *action = menu_->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setShortcuts(shortcuts);
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, [this, option](bool checked) {
            GridOptions grid = view_.grid();
            grid.*option = checked;
            view_.setGrid(grid);
        });
        return action;
    };
    showGrid_ =
        addToggle(kShowGridMenuItemName, "Show Grid", showGridShortcuts(), &GridOptions::shown);
    snapToGrid_ = addToggle(kSnapToGridMenuItemName, "Snap to Grid", snapToGridShortcuts(),
                            &GridOptions::snap);
    QMenu *sizes = menu_->addMenu(QStringLiteral("Grid Size"));
    sizes->setObjectName(QStringLiteral("Grid_Size"));
    auto *group = new QActionGroup(sizes);
    group->setExclusive(true);
    for (const int size : kGridSizes) {
        QAction *action = sizes->addAction(QString::number(size));
        action->setObjectName(gridSizeMenuItemName(size));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, size] {
            GridOptions grid = view_.grid();
            grid.size = size;
            view_.setGrid(grid);
        });
        gridSizes_.append(action);
    }
    connect(&view_, &MapView::gridChanged, this, &ViewMenu::showGridStates);
    showGridStates();
}

QAction *ViewMenu::addPanelItem(const char *name, const char *caption,
                                const QKeySequence &shortcut)
{
    if (!panelItemsBegun_) {
        menu_->addSeparator();
        panelItemsBegun_ = true;
    }
    QAction *action = menu_->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::ApplicationShortcut);
    return action;
}

void ViewMenu::showGridStates()
{
    const GridOptions &grid = view_.grid();
    showGrid_->setChecked(grid.shown);
    snapToGrid_->setChecked(grid.snap);
    for (std::size_t i = 0; i < kGridSizes.size(); ++i) {
        gridSizes_[static_cast<qsizetype>(i)]->setChecked(kGridSizes[i] == grid.size);
    }
}

void ViewMenu::showItemStates()
{
    zoomIn_->setEnabled(view_.zoom() < kZoomSteps.back());
    zoomOut_->setEnabled(view_.zoom() > kZoomSteps.front());
}

} // namespace grhw
