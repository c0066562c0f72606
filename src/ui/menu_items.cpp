/*
 * Turns plain captions into Qt's menu markup and gives each new menu or item its object name. The
 * add functions and the caption setter all run their text through accessKeyCaption, so escaping
 * happens exactly once; a caption passed in already marked would show its ampersands.
 */
#include "ui/menu_items.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace grhw {

QString accessKeyCaption(const QString &caption, QChar key)
{
    qsizetype at = caption.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0) {
        at = caption.indexOf(key, 0, Qt::CaseInsensitive);
    }
    QString marked;
    marked.reserve(caption.size() + 2);
    // With caption R&D and key D, at is 2: R is copied, the ampersand is doubled, then the marker
    // goes before D, giving R&&&D. When neither search found the key, at stays -1 and no marker is
    // added.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (i == at) {
            marked += u'&';
        }
        marked += caption[i];
        if (caption[i] == u'&') {
            marked += u'&';
        }
    }
    return marked;
}

QMenu *addMenu(QMenuBar *menuBar, const char *name, const char *caption, char key)
{
    QMenu *menu =
        menuBar->addMenu(accessKeyCaption(QString::fromLatin1(caption), QLatin1Char(key)));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu *addSubmenu(QMenu *menu, const char *name, const char *caption, char key)
{
    QMenu *submenu =
        menu->addMenu(accessKeyCaption(QString::fromLatin1(caption), QLatin1Char(key)));
    submenu->setObjectName(QString::fromLatin1(name));
    submenu->menuAction()->setObjectName(QString::fromLatin1(name));
    return submenu;
}

QAction *addMenuItem(QMenu *menu, const char *name, const char *caption, char key)
{
    QAction *item =
        menu->addAction(accessKeyCaption(QString::fromLatin1(caption), QLatin1Char(key)));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

void setMenuItemCaption(QAction *item, const QString &caption, QChar key)
{
    item->setText(accessKeyCaption(caption, key));
}

void setApplicationShortcuts(QAction *item, const QList<QKeySequence> &shortcuts)
{
    item->setShortcuts(shortcuts);
    item->setShortcutContext(Qt::ApplicationShortcut);
}

} // namespace grhw
