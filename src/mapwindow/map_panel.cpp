#include "mapwindow/map_panel.h"

#include <QSplitter>

namespace grhw {
namespace {

// What the focus taker follows: the focus taker of the nearest panel before it in the row that
// has made its contents, else the nearest widget taking the focus before the row.
QWidget *focusPredecessor(QWidget &panel)
{
    auto *row = qobject_cast<QSplitter *>(panel.parentWidget());
    if (row == nullptr) {
        return nullptr;
    }
    for (int i = row->indexOf(&panel) - 1; i >= 0; --i) {
        if (QWidget *taker = row->widget(i)->focusProxy()) {
            return taker;
        }
    }
    for (QWidget *before = row->previousInFocusChain(); before != row;
         before = before->previousInFocusChain()) {
        if (before->focusPolicy() != Qt::NoFocus && !row->isAncestorOf(before)) {
            return before;
        }
    }
    return nullptr;
}

} // namespace

// Made before the panel shows, the contents give the row of panels the panel's size to share
// out, as if they had been there from the start.
void MapPanel::setVisible(bool visible)
{
    if (visible) {
        ensureContents();
    }
    QWidget::setVisible(visible);
}

// Shown with its parent, never hidden on its own, the panel passes no setVisible.
void MapPanel::showEvent(QShowEvent *event)
{
    ensureContents();
    QWidget::showEvent(event);
}

void MapPanel::ensureContents()
{
    if (!made_) {
        made_ = true;
        makeContents();
    }
}

void MapPanel::placeContents(QWidget &focusTaker)
{
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            child->show();
        }
    }
    if (QWidget *predecessor = focusPredecessor(*this)) {
        QWidget::setTabOrder(predecessor, &focusTaker);
    }
    setFocusProxy(&focusTaker);
}

} // namespace grhw
