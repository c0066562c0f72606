#include "edit_menu.h"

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
    QMenu *menu = menuBar->addMenu(QStringLiteral("Edit"));
    menu->setObjectName(QStringLiteral("Edit"));
    const auto addItem = [this, menu](const char *name, const char *caption,
                                      const QList<QKeySequence> &shortcuts, auto command) {
        QAction *action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(shortcuts);
        // The keys work in the Map window too, which has no menu of its own.
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    undo_ = addItem(kUndoMenuItemName, "Undo", undoShortcuts(), [this] { document_.undo(); });
    redo_ = addItem(kRedoMenuItemName, "Redo", redoShortcuts(), [this] { document_.redo(); });
    menu->addSeparator();
    deleteEntry_ =
        addItem(kDeleteEntryMenuItemName, "Delete Entry", deleteEntryShortcuts(), [this] {
            document_.perform(stepLabels::kDeleteEntry, deleteCurrentEntry);
        });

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
    const auto caption = [](const char *verb, const std::string &label) {
        return label.empty() ? QString::fromLatin1(verb)
                             : QStringLiteral("%1 %2").arg(QString::fromLatin1(verb),
                                                           QString::fromStdString(label));
    };
    const LevelHistory &history = document_.history();
    undo_->setEnabled(history.canUndo());
    undo_->setText(caption("Undo", history.undoLabel()));
    redo_->setEnabled(history.canRedo());
    redo_->setText(caption("Redo", history.redoLabel()));
    deleteEntry_->setEnabled(canDeleteCurrentEntry(level_));
}

void EditMenu::showItemStatesIfCurrent(int entry)
{
    if (entry == currentEntryNumber(level_)) {
        showItemStates();
    }
}

} // namespace grhw
