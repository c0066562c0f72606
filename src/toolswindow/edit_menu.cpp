/*
 * Builds the Edit menu's actions and hands their commands to LevelDocument, keeping only the
 * clipboard traffic for itself. Copy and Cut take the bytes the document returns and publish them
 * through putOnClipboard(), while Paste gives the clipboard's plain text back to the document.
 * Observer callbacks from the level, its history and the selection refresh the enabled states and
 * captions: showItemStates() covers the whole menu, and showMarkerDependentStates() just the items
 * that markers affect.
 */
#include "toolswindow/edit_menu.h"

#include "ui/menu_items.h"
#include "ui/widget_contract.h"

#include "document/level_document.h"
#include "levels/entry_clipboard.h"
#include "model/entry_deletion.h"
#include "model/level.h"
#include "model/navigation.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyCombination>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

namespace grhw {
namespace {

void putOnClipboard(const std::string &bytes)
{
    // Not deleted here, because setMimeData() passes ownership to the clipboard. The text is
    // decoded as UTF-8, while the editor's own type carries the bytes unchanged.
    auto *data = new QMimeData;
    const QByteArray text = QByteArray::fromStdString(bytes);
    data->setText(QString::fromUtf8(text));
    data->setData(QString::fromLatin1(kEntriesMimeType.data(), kEntriesMimeType.size()), text);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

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
    // With `this` as the connection's context, a command is disconnected when the EditMenu goes,
    // so its captured pointer is not used afterwards.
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
    cut_ = addItem(kCutMenuItemName, "Cut", 't', {QKeySequence(Qt::CTRL | Qt::Key_X)},
                   [this] { cut(); });
    copy_ = addItem(kCopyMenuItemName, "Copy", 'C', {QKeySequence(Qt::CTRL | Qt::Key_C)},
                    [this] { copy(); });
    paste_ = addItem(kPasteMenuItemName, "Paste", 'P', {QKeySequence(Qt::CTRL | Qt::Key_V)},
                     [this] { paste(); });
    duplicate_ =
        addItem(kDuplicateMenuItemName, "Duplicate", 'l', {QKeySequence(Qt::CTRL | Qt::Key_D)},
                [this] { document_.duplicateSelection(); });
    deleteEntry_ = addItem(kDeleteEntryMenuItemName, "Delete Entry", 'D', deleteEntryShortcuts(),
                           [this] { document_.deleteEntries(); });
    menu->addSeparator();
    selectAll_ = addItem(kSelectAllMenuItemName, "Select All", 'A',
                         {QKeySequence(Qt::CTRL | Qt::Key_A)}, [this] { document_.selectAll(); });

    // The refresh and the observer callbacks dereference the action pointers, so both must wait
    // until the items above exist.
    showItemStates();
    level_.addObserver(this);
    document_.addHistoryObserver(this);
    document_.addSelectionObserver(this);
}

EditMenu::~EditMenu()
{
    // The document and the level are used here, so both must outlive the menu bar that owns this
    // object.
    document_.removeSelectionObserver(this);
    document_.removeHistoryObserver(this);
    level_.removeObserver(this);
}

// Entries go on the clipboard as level-file text, readable by any program, and under the
// editor's own type beside it.
void EditMenu::copy()
{
    // With nothing copied, the clipboard keeps what it held.
    if (const std::optional<std::string> copied = document_.copySelection()) {
        putOnClipboard(*copied);
    }
}

void EditMenu::cut()
{
    if (const std::optional<std::string> copied = document_.cutSelection()) {
        putOnClipboard(*copied);
    }
}

void EditMenu::paste()
{
    // Reads the plain text rather than the editor's own type, so level text copied in another
    // program takes the same path.
    document_.paste(QGuiApplication::clipboard()->text().toStdString());
}

void EditMenu::markerCreated(int entry)
{
    // Entry 1 is the one Paste and Duplicate wait for, so it refreshes in any case. Another entry
    // matters only while Select All is disabled: if marker 5 enables it, marker 6 returns at once.
    if (entry == 1 || !selectAll_->isEnabled()) {
        showMarkerDependentStates();
    }
}

void EditMenu::markerChanged(int entry)
{
    if (entry == 1) {
        showMarkerDependentStates();
    }
}

void EditMenu::showMarkerDependentStates()
{
    paste_->setEnabled(document_.canPaste());
    // Duplicate needs something to copy and a level that can take a paste, so either condition
    // failing disables it.
    duplicate_->setEnabled(document_.canCopy() && document_.canPaste());
    selectAll_->setEnabled(hasShownMarkers(level_));
}

void EditMenu::showItemStates()
{
    // The step's name follows the verb, whose first letter stays the access key.
    const auto caption = [](const char *verb, const std::string &label) {
        // An empty label leaves the bare verb; a label "Typing" would give "Undo Typing".
        return label.empty() ? QString::fromLatin1(verb)
                             : QStringLiteral("%1 %2").arg(QString::fromLatin1(verb),
                                                           QString::fromStdString(label));
    };
    const LevelHistory &history = document_.history();
    undo_->setEnabled(history.canUndo());
    setMenuItemCaption(undo_, caption("Undo", history.undoLabel()), u'U');
    redo_->setEnabled(history.canRedo());
    setMenuItemCaption(redo_, caption("Redo", history.redoLabel()), u'R');
    deleteEntry_->setEnabled(document_.canDelete());
    cut_->setEnabled(document_.canCopy());
    copy_->setEnabled(document_.canCopy());
    showMarkerDependentStates();
}

void EditMenu::showItemStatesIfCurrent(int entry)
{
    // Group changes of other entries are dropped here, which spares a full refresh for each group
    // made in bulk.
    if (entry == currentEntryNumber(level_)) {
        showItemStates();
    }
}

} // namespace grhw
