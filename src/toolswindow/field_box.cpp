#include "toolswindow/field_box.h"

#include "toolswindow/edit_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>

namespace grhw {
namespace {

QKeySequence pressedKeys(const QKeyEvent &event)
{
    return QKeySequence(event.keyCombination());
}

// The line edit's own Undo and Redo items: named so from Qt 6.5 on, known by their caption (the
// line edit's translated text before the tab and the shortcut) before that.
bool isOwnUndoItem(const QAction &action)
{
    const QString name = action.objectName();
    const QString caption = action.text().section(u'\t', 0, 0);
    return name == QStringLiteral("edit-undo") || name == QStringLiteral("edit-redo") ||
           caption == QLineEdit::tr("&Undo") || caption == QLineEdit::tr("&Redo");
}

// Keys the line edit would take for its own undo, whatever the platform binds to them.
bool isOwnUndoKey(QKeyEvent &event)
{
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo);
}

} // namespace

FieldBox::FieldBox(QWidget *parent) : QLineEdit(parent) {}

bool FieldBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Left to the shortcuts: the history's Undo and Redo. Kept for the box: Delete, which
        // edits the text, not the entry list.
        if (isHistoryShortcut(pressedKeys(*key))) {
            key->ignore();
            return true;
        }
        if (deleteEntryShortcuts().contains(pressedKeys(*key))) {
            key->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

// A history key that no enabled shortcut took (nothing to undo) does nothing here either.
void FieldBox::keyPressEvent(QKeyEvent *event)
{
    if (isHistoryShortcut(pressedKeys(*event)) || isOwnUndoKey(*event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QMenu *FieldBox::createContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (isOwnUndoItem(*action)) {
            menu->removeAction(action);
        }
    }
    // The separator that followed them would now open the menu.
    while (!menu->actions().isEmpty() && menu->actions().constFirst()->isSeparator()) {
        menu->removeAction(menu->actions().constFirst());
    }
    return menu;
}

// Half the box's width is far less than the room for its text, whatever the style's frame and
// margins, so a text no wider than that was shown from its start. Its characters' widths one by
// one are as good a measure with that much room, and far cheaper than laying the text out; a
// character beyond the first plane is measured with the text.
bool FieldBox::mayShowScrolledText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = width() / 2;
    int used = 0;
    for (const QChar c : paintedText_) {
        if (c.isSurrogate()) {
            return metrics.horizontalAdvance(paintedText_) > room;
        }
        used += metrics.horizontalAdvance(c);
        if (used > room) {
            return true;
        }
    }
    return false;
}

void FieldBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    paintedText_ = displayText();
}

void FieldBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace grhw
