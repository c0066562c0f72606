/*
 * Shows the rows of a LevelFolderModel as a list and hands the user's moves, opens and gap closing
 * back to it. The model owns the rows and the current row; the panel rebuilds its items on
 * rowsChanged, fills in one item on rowKnown and follows currentRowChanged. The current row also
 * travels the other way, from the list to the model, and showingRows_ cuts that path while the
 * items are rebuilt. The widgets are made late, so list_ is null until makeContents and the
 * model's signals are ignored until then.
 */
#include "mapwindow/levels_panel.h"

#include "levels/level_commands.h"
#include "model/level.h"
#include "model/ports.h"
#include "render/level_picture.h"
#include "render/palette_pictures.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace grhw {
namespace {

// The map's drawing area at this scale makes a picture of about 33 x 32 pixels.
constexpr double kPictureScale = 0.05;
// Also the list's icon size and part of the number column's width, so it has to change together
// with the scale above.
constexpr QSize kPictureSize(33, 32);

// The level of `path` drawn small, as the Map window shows it after File > Open; a null image
// when Open refuses the file.
QImage levelPicture(const std::string &path, const PaletteImages &pictures)
{
    // The level and its message port are local to the call, so drawings on several threads share
    // nothing here but the constant pictures.
    LastMessagePort messages;
    Level level(messages);
    if (!openLevelFile(level, path)) {
        return {};
    }
    // Qualified because the plain name would find this very function, which hides the one that
    // draws a Level.
    return grhw::levelPicture(level, pictures, kPictureScale);
}

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

bool isPanelOwnKey(const QKeyEvent &key)
{
    // The Edit menu's keys that would change or copy the level's entries; Undo and Redo belong
    // to the level's history wherever the focus is.
    const QKeyCombination pressed = key.keyCombination();
    // The standard sequences follow the platform's bindings; the last three tests add fixed keys.
    // Delete and Backspace count with whatever modifiers are held, but D only with Ctrl alone:
    // Shift+Backspace is the panel's, Ctrl+Shift+D is not.
    return key.matches(QKeySequence::Delete) || key.matches(QKeySequence::Cut) ||
           key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Paste) ||
           key.matches(QKeySequence::SelectAll) || pressed.key() == Qt::Key_Delete ||
           pressed.key() == Qt::Key_Backspace ||
           pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_D);
}

} // namespace

// The returned function holds its own copy of what images() gave and no reference to `pictures`,
// so it can be called after this one has returned.
LevelFolderModel::PictureDrawer levelPictureDrawer(const PalettePictures &pictures)
{
    // As images, which the model's threads may draw with.
    return [images = pictures.images()](const std::string &path) {
        const QImage picture = levelPicture(path, images);
        // A null image becomes an empty QVariant, because a QVariant around a null image would
        // itself count as valid.
        return picture.isNull() ? QVariant() : QVariant(picture);
    };
}

// The connections are made before the list exists, so each handler tests list_ first. Nothing is
// lost by ignoring a signal then: makeContents ends by reading the model as it stands.
LevelsPanel::LevelsPanel(LevelFolderModel &model, QWidget *parent) : MapPanel(parent), model_(model)
{
    setObjectName(QString::fromLatin1(kLevelsPanelName));
    connect(&model_, &LevelFolderModel::rowsChanged, this, [this] {
        if (list_ != nullptr) {
            showRows();
        }
    });
    connect(&model_, &LevelFolderModel::rowKnown, this, [this](std::size_t row) {
        // topLevelItem gives null for a row the list does not have, so such a row is skipped.
        if (QTreeWidgetItem *item =
                list_ != nullptr ? list_->topLevelItem(static_cast<int>(row)) : nullptr) {
            showKnown(item, row);
        }
    });
    connect(&model_, &LevelFolderModel::currentRowChanged, this, [this] {
        if (list_ != nullptr) {
            showCurrentRow();
        }
    });
}

QTreeWidget *LevelsPanel::list()
{
    ensureContents();
    return list_;
}

void LevelsPanel::makeContents()
{
    list_ = new QTreeWidget(this);
    list_->setObjectName(QString::fromLatin1(kLevelListName));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Level"),
                            QStringLiteral("Entries"), QStringLiteral("Errors"),
                            QStringLiteral("Warnings"), QString()});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setIconSize(kPictureSize);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    // Lets eventFilter see the list's keys before the list does.
    list_->installEventFilter(this);
    // Widths set once, for a number and its picture, counts and the notes: measuring every row
    // of a large folder at each look would cost more than the rows themselves.
    const QFontMetrics metrics = list_->fontMetrics();
    const int margin = 2 * metrics.averageCharWidth();
    // Room for the picture, three digits and the space around them.
    list_->setColumnWidth(NumberColumn, kPictureSize.width() +
                                            metrics.horizontalAdvance(QStringLiteral("000")) +
                                            3 * margin);
    for (const Column column : {EntriesColumn, ErrorsColumn, WarningsColumn}) {
        list_->setColumnWidth(column, metrics.horizontalAdvance(list_->headerItem()->text(column)) +
                                          2 * margin);
    }
    list_->setColumnWidth(NoteColumn,
                          metrics.horizontalAdvance(QStringLiteral("duplicate")) + 2 * margin);

    // An action with a shortcut must be added to the list, since a widget shortcut works only
    // while a widget holding the action has the focus. Close Gaps passes an empty sequence and so
    // has no key, only its button and its menu entry.
    const auto makeAction = [this](const char *caption, const QKeySequence &shortcut,
                                   auto command) {
        auto *action = new QAction(QString::fromLatin1(caption), this);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WidgetShortcut); // in the list only
            list_->addAction(action);
        }
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    closeGaps_ = makeAction("Close Gaps", {}, [this] { model_.closeGaps(); });
    moveUp_ = makeAction("Move Up", QKeySequence(Qt::ALT | Qt::Key_Up),
                         [this] { model_.moveCurrentRow(kMoveUp); });
    moveDown_ = makeAction("Move Down", QKeySequence(Qt::ALT | Qt::Key_Down),
                           [this] { model_.moveCurrentRow(kMoveDown); });

    auto *buttons = new QHBoxLayout;
    // The button triggers the action instead of calling the model, so button, key and menu entry
    // all run the same command. The caption is copied once, here.
    const auto makeButton = [this, buttons](const char *name, QAction *action) {
        auto *button = new QPushButton(action->text(), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus); // the keys stay with the list
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
        return button;
    };
    closeGapsButton_ = makeButton(kCloseGapsButtonName, closeGaps_);
    moveUpButton_ = makeButton(kMoveUpButtonName, moveUp_);
    moveDownButton_ = makeButton(kMoveDownButtonName, moveDown_);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(list_, &QTreeWidget::currentItemChanged, this, &LevelsPanel::listCurrentChanged);
    connect(list_, &QTreeWidget::doubleClicked, this, [this](const QModelIndex &index) {
        model_.openRow(static_cast<std::size_t>(index.row()));
    });
    connect(list_, &QTreeWidget::customContextMenuRequested, this, &LevelsPanel::showContextMenu);
    placeContents(*list_);
    // Has to come last: showRows ends in showActionStates, which uses the actions and buttons made
    // above.
    showRows();
}

// --- The rows --------------------------------------------------------------------------------

void LevelsPanel::showRows()
{
    list_->setToolTip(text(model_.folderError()));
    // Clearing the list loses the scroll position, so it is kept here and put back once the new
    // items are in.
    const int scrolled = list_->verticalScrollBar()->value();
    // clear() changes the list's current item, and without this flag listCurrentChanged would
    // report that to the model and overwrite its current row.
    showingRows_ = true;
    list_->clear();
    const std::vector<LevelFolderRow> &rows = model_.rows();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const LevelFolderRow &level = rows[row];
        auto *item = new QTreeWidgetItem;
        item->setText(NumberColumn, text(levelNumberText(level.number)));
        for (const Column column : {EntriesColumn, ErrorsColumn, WarningsColumn}) {
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
        // A row is either a file or a gap in the numbering, such as 002 between the files 001 and
        // 003. A gap has no counts or picture to wait for, so it skips showKnown, and all its
        // columns are greyed.
        if (level.isFile()) {
            item->setText(NameColumn, text(level.name));
            if (level.duplicate) {
                item->setText(NoteColumn, QStringLiteral("duplicate"));
                item->setToolTip(NoteColumn,
                                 QStringLiteral("Another file has the number %1: the game loads "
                                                "only one of them")
                                     .arg(text(levelNumberText(level.number))));
            }
            showKnown(item, row);
        } else {
            item->setText(NoteColumn, QStringLiteral("gap"));
            item->setToolTip(NoteColumn, QStringLiteral("No file has this number: the game "
                                                        "stops loading levels before it"));
            for (int column = 0; column < ColumnCount; ++column) {
                item->setForeground(column, palette().brush(QPalette::Disabled, QPalette::Text));
            }
        }
        items.append(item);
    }
    // Added in one call rather than one by one, which spares the view an update per row; the list
    // owns the items from here on.
    list_->addTopLevelItems(items);
    list_->verticalScrollBar()->setValue(scrolled);
    // Cleared before the current row is set, so the list reports its changes to the model again
    // from here on.
    showingRows_ = false;
    showCurrentRow();
}

// Fills in what the model knows of a row so far, and may run again for the same item as more
// becomes known. The counts and the picture are looked at separately, so either can come first.
void LevelsPanel::showKnown(QTreeWidgetItem *item, std::size_t row)
{
    if (const std::optional<LevelFileSummary> &summary = model_.summary(row)) {
        item->setText(EntriesColumn, QString::number(summary->entries));
        item->setText(ErrorsColumn, QString::number(summary->errors));
        item->setText(WarningsColumn, QString::number(summary->warnings));
        if (summary->refusal) {
            item->setToolTip(NameColumn, text(*summary->refusal));
        }
    } else {
        // No summary yet: an ellipsis tells "not counted yet" from a count of 0.
        for (const Column column : {EntriesColumn, ErrorsColumn, WarningsColumn}) {
            item->setText(column, QStringLiteral("\u2026"));
        }
    }
    // A missing picture leaves the icon as it is. The change to a pixmap is made here, on the
    // panel's side, because the drawing threads work with images only.
    if (const QImage picture = model_.picture(row).value<QImage>(); !picture.isNull()) {
        item->setIcon(NumberColumn, QIcon(QPixmap::fromImage(picture)));
    }
}

// --- The current row -------------------------------------------------------------------------

void LevelsPanel::setCurrentRow(std::size_t row)
{
    model_.setCurrentRow(row);
    // list() makes the contents if needed, so this works before the panel was ever shown. The
    // model is told first, so a list made here already starts on that row. Unlike showCurrentRow,
    // this scrolls even when the row was current before.
    if (QTreeWidgetItem *item = list()->topLevelItem(static_cast<int>(row))) {
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }
}

// The model's current row as the list's, scrolled into view when the list had another.
void LevelsPanel::showCurrentRow()
{
    const std::optional<std::size_t> row = model_.currentRow();
    // No current row gives a null item, which clears the list's current item too.
    QTreeWidgetItem *item = row ? list_->topLevelItem(static_cast<int>(*row)) : nullptr;
    // This test ends the round trip: a change that began in the list comes back from the model
    // with the same item, and nothing is set or scrolled again.
    if (item != list_->currentItem()) {
        list_->setCurrentItem(item);
        if (item != nullptr) {
            list_->scrollToItem(item);
        }
    }
    // Done even when the item is the same, as the rows around it may have changed and with them
    // what can be moved.
    showActionStates();
}

void LevelsPanel::listCurrentChanged()
{
    if (showingRows_) {
        return;
    }
    QTreeWidgetItem *item = list_->currentItem();
    // No item gives -1, which is passed on to the model as no current row.
    const int row = item != nullptr ? list_->indexOfTopLevelItem(item) : -1;
    model_.setCurrentRow(row < 0 ? std::nullopt
                                 : std::optional<std::size_t>(static_cast<std::size_t>(row)));
    showActionStates();
}

void LevelsPanel::showActionStates()
{
    closeGaps_->setEnabled(model_.canCloseGaps());
    moveUp_->setEnabled(model_.canMoveCurrentRow(kMoveUp));
    moveDown_->setEnabled(model_.canMoveCurrentRow(kMoveDown));
    // Each button copies its action's state, so the actions have to be set first.
    closeGapsButton_->setEnabled(closeGaps_->isEnabled());
    moveUpButton_->setEnabled(moveUp_->isEnabled());
    moveDownButton_->setEnabled(moveDown_->isEnabled());
}

void LevelsPanel::showContextMenu(const QPoint &at)
{
    // A click on a row makes it current first, so that the menu's moves act on the row under the
    // pointer; a click on empty space keeps the current row.
    if (QTreeWidgetItem *item = list_->itemAt(at)) {
        list_->setCurrentItem(item);
    }
    QMenu menu(this);
    menu.addAction(closeGaps_);
    menu.addSeparator();
    menu.addAction(moveUp_);
    menu.addAction(moveDown_);
    // Runs until the menu closes. The menu is local, but the panel is the actions' parent, so they
    // outlive it.
    menu.exec(list_->viewport()->mapToGlobal(at));
}

bool LevelsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Qt asks with ShortcutOverride before it looks for a shortcut. Accepting it makes the key
    // arrive as a plain KeyPress, which the second branch then swallows; both branches need the
    // same key test.
    if (watched == list_ && event->type() == QEvent::ShortcutOverride &&
        isPanelOwnKey(*static_cast<QKeyEvent *>(event))) {
        event->accept(); // the list takes the key: no shortcut of the level's sees it
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            if (const std::optional<std::size_t> row = model_.currentRow()) {
                model_.openRow(*row);
            }
            // Taken even when no row is current, so the list does not act on the key as well.
            return true;
        }
        if (isPanelOwnKey(*key)) {
            return true; // nothing of the panel's, and no one else's
        }
    }
    // Other keys, the arrows among them, go on to the list.
    return QWidget::eventFilter(watched, event);
}

} // namespace grhw
