#include "edit_menu.h"

#include "ui/widget_contract.h"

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

EditMenu::EditMenu(QMenuBar *menuBar, Level &level, LevelHistory &history)
    : QObject(menuBar), level_(level), history_(history)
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
    undo_ = addItem(kUndoMenuItemName, "Undo", undoShortcuts(), [this] { history_.undo(); });
    redo_ = addItem(kRedoMenuItemName, "Redo", redoShortcuts(), [this] { history_.redo(); });
    menu->addSeparator();
    deleteEntry_ =
        addItem(kDeleteEntryMenuItemName, "Delete Entry", deleteEntryShortcuts(), [this] {
            history_.recordStep(stepLabels::kDeleteEntry, [this] { deleteCurrentEntry(level_); });
        });

    showItemStates();
    level_.addObserver(this);
    history_.addObserver(this);
}

EditMenu::~EditMenu()
{
    history_.removeObserver(this);
    level_.removeObserver(this);
}

void EditMenu::showItemStates()
{
    const auto caption = [](const char *verb, const std::string &label) {
        return label.empty() ? QString::fromLatin1(verb)
                             : QStringLiteral("%1 %2").arg(QString::fromLatin1(verb),
                                                           QString::fromStdString(label));
    };
    undo_->setEnabled(history_.canUndo());
    undo_->setText(caption("Undo", history_.undoLabel()));
    redo_->setEnabled(history_.canRedo());
    redo_->setText(caption("Redo", history_.redoLabel()));
    deleteEntry_->setEnabled(canDeleteCurrentEntry(level_));
}

void EditMenu::showItemStatesIfCurrent(int entry)
{
    if (entry == currentEntryNumber(level_)) {
        showItemStates();
    }
}

} // namespace grhw
