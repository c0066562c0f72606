#include "panel_contents.h"

#include <QSplitter>
#include <QWidget>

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

void showMadeContents(QWidget &panel, QWidget &focusTaker)
{
    for (QWidget *child : panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            child->show();
        }
    }
    if (QWidget *predecessor = focusPredecessor(panel)) {
        QWidget::setTabOrder(predecessor, &focusTaker);
    }
}

} // namespace grhw
