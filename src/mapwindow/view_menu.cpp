#include "view_menu.h"

#include "map_view.h"

#include "ui/menu_items.h"
#include "ui/widget_contract.h"

#include <QAction>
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

ViewMenu::ViewMenu(QMenuBar *menuBar, QAction *before, MapView &view)
    : QObject(menuBar), view_(view)
{
    // Made at the end of the menu bar, then moved before `before`.
    menu_ = addMenu(menuBar, kViewMenuName, "View", 'V');
    if (before != nullptr) {
        menuBar->removeAction(menu_->menuAction());
        menuBar->insertAction(before, menu_->menuAction());
    }
    const auto addItem = [this](const char *name, const char *caption, char key,
                                const QList<QKeySequence> &shortcuts, auto command) {
        QAction *action = addMenuItem(menu_, name, caption, key);
        setApplicationShortcuts(action, shortcuts);
        connect(action, &QAction::triggered, &view_, command);
        return action;
    };
    zoomIn_ = addItem(kZoomInMenuItemName, "Zoom In", 'I', zoomInShortcuts(), &MapView::zoomIn);
    zoomOut_ =
        addItem(kZoomOutMenuItemName, "Zoom Out", 'O', zoomOutShortcuts(), &MapView::zoomOut);
    addItem(kFitMapMenuItemName, "Fit Map", 'F', fitMapShortcuts(), &MapView::fitMap);
    addItem(kActualSizeMenuItemName, "Actual Size", 'A', actualSizeShortcuts(),
            &MapView::actualSize);
    connect(&view_, &MapView::zoomChanged, this, &ViewMenu::showItemStates);
    showItemStates();
}

QAction *ViewMenu::addPanelItem(const char *name, const char *caption, char key,
                                const QKeySequence &shortcut)
{
    if (!panelItemsBegun_) {
        menu_->addSeparator();
        panelItemsBegun_ = true;
    }
    QAction *action = addMenuItem(menu_, name, caption, key);
    action->setCheckable(true);
    setApplicationShortcuts(action, {shortcut});
    return action;
}

void ViewMenu::showItemStates()
{
    zoomIn_->setEnabled(view_.zoom() < kZoomSteps.back());
    zoomOut_->setEnabled(view_.zoom() > kZoomSteps.front());
}

} // namespace grhw
