#include "edit_menu.h"

#include "ui/menu_items.h"
#include "ui/widget_contract.h"

#include "document/level_document.h"
#include "model/entry_deletion.h"
#include "model/level.h"
#include "model/navigation.h"

#include <QAction>
#include <QKeyCombination>
#include <QMenu>
#include <QMenuBar>

namespace grhw {

QList<QKeySequence> undoShortcuts()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
}

QList<QKeySequence> redoShortcuts()
{
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
}

QList<QKeySequence> deleteEntryShortcuts()
{
    return {QKeySequence(Qt::Key_Delete)};
}

bool isHistoryShortcut(const QKeySequence &pressed)
{
    return undoShortcuts().contains(pressed) || redoShortcuts().contains(pressed);
}

EditMenu::EditMenu(QMenuBar *menuBar, LevelDocument &document)
    : QObject(menuBar), document_(document), level_(document.level())
{
    QMenu *menu = addMenu(menuBar, "Edit", "Edit", 'E');
    const auto addItem = [this, menu](const char *name, const char *caption, char key,
                                      const QList<QKeySequence> &shortcuts, auto command) {
        QAction *action = addMenuItem(menu, name, caption, key);
        setApplicationShortcuts(action, shortcuts);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    undo_ = addItem(kUndoMenuItemName, "Undo", 'U', undoShortcuts(), [this] { document_.undo(); });
    redo_ = addItem(kRedoMenuItemName, "Redo", 'R', redoShortcuts(), [this] { document_.redo(); });
    menu->addSeparator();
    deleteEntry_ =
        addItem(kDeleteEntryMenuItemName, "Delete Entry", 'D', deleteEntryShortcuts(),
                [this] { document_.perform(stepLabels::kDeleteEntry, deleteCurrentEntry); });

    showItemStates();
    level_.addObserver(this);
    document_.addHistoryObserver(this);
}

EditMenu::~EditMenu()
{
    document_.removeHistoryObserver(this);
    level_.removeObserver(this);
}

void EditMenu::showItemStates()
{
    // The step's name follows the verb, whose first letter stays the access key.
    const auto caption = [](const char *verb, const std::string &label) {
        return label.empty() ? QString::fromLatin1(verb)
                             : QStringLiteral("%1 %2").arg(QString::fromLatin1(verb),
                                                           QString::fromStdString(label));
    };
    const LevelHistory &history = document_.history();
    undo_->setEnabled(history.canUndo());
    setMenuItemCaption(undo_, caption("Undo", history.undoLabel()), u'U');
    redo_->setEnabled(history.canRedo());
    setMenuItemCaption(redo_, caption("Redo", history.redoLabel()), u'R');
    deleteEntry_->setEnabled(canDeleteCurrentEntry(level_));
}

void EditMenu::showItemStatesIfCurrent(int entry)
{
    if (entry == currentEntryNumber(level_)) {
        showItemStates();
    }
}

} // namespace grhw
