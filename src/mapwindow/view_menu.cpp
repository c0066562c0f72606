#include "view_menu.h"

#include "map_view.h"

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
}

QAction *ViewMenu::addPanelItem(const char *name, const char *caption, const QKeySequence &shortcut)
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

void ViewMenu::showItemStates()
{
    zoomIn_->setEnabled(view_.zoom() < kZoomSteps.back());
    zoomOut_->setEnabled(view_.zoom() > kZoomSteps.front());
}

} // namespace grhw
