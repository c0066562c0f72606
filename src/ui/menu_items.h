#pragma once

// Menus and their items as the editor makes them: each with its caption, its access key and the
// object name by which scripts and tests find it, set here and nowhere else.
//
// A caption is written as it is shown ("Help Me!", "Undo Place Gunner"); the access key is one of
// its characters, underlined in the menu: Alt and the key opens a menu of the menu bar, the key
// alone takes an item of an open menu. A '&' of the caption's own (a step label's, a file name's)
// shows as itself.

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace grhw {

// `caption` in Qt's markup with its first `key` (the same letter in either case when the exact
// one is not there) as the access key; without one when the caption has no such character.
QString accessKeyCaption(const QString &caption, QChar key);

// A menu at the end of the menu bar, its object name `name`.
QMenu *addMenu(QMenuBar *menuBar, const char *name, const char *caption, char key);
// A submenu at the end of `menu`; its item has the object name `name` too.
QMenu *addSubmenu(QMenu *menu, const char *name, const char *caption, char key);
// An item at the end of `menu`.
QAction *addMenuItem(QMenu *menu, const char *name, const char *caption, char key);
// A new caption for an item whose caption changes (Undo and Redo name their step).
void setMenuItemCaption(QAction *item, const QString &caption, QChar key);

// Keys that take the item in every window of the program (the Map window has no menu bar of its
// own), unless a modal box is open.
void setApplicationShortcuts(QAction *item, const QList<QKeySequence> &shortcuts);

} // namespace grhw
