#pragma once

// The Edit menu: Undo, Redo, a separator and Delete Entry. Its shortcuts work in every window of
// the program; each item is enabled only while it can do something, and Undo and Redo name the
// step they would take.

#include "model/level_history.h"
#include "model/level_observer.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QMenuBar;

namespace grhw {

class Level;
class LevelDocument;

QList<QKeySequence> undoShortcuts();        // Ctrl+Z
QList<QKeySequence> redoShortcuts();        // Ctrl+Shift+Z, Ctrl+Y
QList<QKeySequence> deleteEntryShortcuts(); // Delete

// Whether a key press is one of Undo's or Redo's shortcuts, which belong to the level's history
// wherever the keyboard focus is.
bool isHistoryShortcut(const QKeySequence &pressed);

class EditMenu : public QObject, private LevelObserver, private HistoryObserver
{
    Q_OBJECT

public:
    // Adds the menu to `menuBar`, after the menus already there.
    EditMenu(QMenuBar *menuBar, LevelDocument &document);
    ~EditMenu() override;

private:
    void showItemStates();

    // LevelObserver: Delete Entry depends on the current entry and whether it has a field
    // group; an Open makes a hundred groups, of which only the current entry's matters.
    void fieldGroupCreated(int entry) override { showItemStatesIfCurrent(entry); }
    void fieldGroupDestroyed(int entry) override { showItemStatesIfCurrent(entry); }
    void counterChanged(Counter /*counter*/) override { showItemStates(); }
    void showItemStatesIfCurrent(int entry);
    // HistoryObserver
    void historyChanged() override { showItemStates(); }

    LevelDocument &document_;
    Level &level_;
    QAction *undo_ = nullptr;
    QAction *redo_ = nullptr;
    QAction *deleteEntry_ = nullptr;
};

} // namespace grhw
