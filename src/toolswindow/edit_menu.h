#pragma once

// The Edit menu: Undo, Redo; Cut, Copy, Paste, Duplicate, Delete Entry; Select All. Its shortcuts
// work in every window of the program (in a text box, the box keeps its own keys for the
// clipboard and for selecting); each item is enabled only while it can do something, and Undo
// and Redo name the step they would take. Entries go on the clipboard as level-file text.

#include "model/entry_selection.h"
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

class EditMenu : public QObject,
                 private LevelObserver,
                 private HistoryObserver,
                 private SelectionObserver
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
    void counterChanged(Counter counter) override
    {
        // No item depends on the entry count, which a paste sets once for each entry.
        if (counter == Counter::CurrentEntry) {
            showItemStates();
        }
    }
    void showItemStatesIfCurrent(int entry);
    // HistoryObserver
    void historyChanged() override { showItemStates(); }
    // SelectionObserver
    void selectionChanged() override { showItemStates(); }
    // Paste and Duplicate need the Player's marker, Select All any marker: once it is enabled,
    // the many markers an Open or a Paste makes cannot change it.
    void markerCreated(int entry) override;
    void markerChanged(int entry) override;

    void copy();
    void cut();
    void paste();
    void showMarkerDependentStates();

    LevelDocument &document_;
    Level &level_;
    QAction *undo_ = nullptr;
    QAction *redo_ = nullptr;
    QAction *deleteEntry_ = nullptr;
    QAction *cut_ = nullptr;
    QAction *copy_ = nullptr;
    QAction *paste_ = nullptr;
    QAction *duplicate_ = nullptr;
    QAction *selectAll_ = nullptr;
};

} // namespace grhw
