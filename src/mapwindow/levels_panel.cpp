#include "mapwindow/levels_panel.h"

#include "document/folder_watcher.h"
#include "document/level_document.h"
#include "document/file_dialog_port.h"
#include "levels/level_commands.h"
#include "model/level.h"
#include "model/ports.h"
#include "render/level_picture.h"
#include "render/palette_pictures.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <set>
#include <utility>

namespace grhw {
namespace {

// The map's drawing area at this scale makes a picture of about 33 x 32 pixels.
constexpr double kPictureScale = 0.05;
constexpr QSize kPictureSize(33, 32);

constexpr std::string_view kOpenFolderTitle = "Open Folder";

// The level of `path` drawn small, as the Map window shows it after File > Open; a null image
// when Open refuses the file.
QImage levelPicture(const std::string &path, const PaletteImages &pictures)
{
    LastMessagePort messages;
    Level level(messages);
    if (!openLevelFile(level, path)) {
        return {};
    }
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
    return key.matches(QKeySequence::Delete) || key.matches(QKeySequence::Cut) ||
           key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Paste) ||
           key.matches(QKeySequence::SelectAll) || pressed.key() == Qt::Key_Delete ||
           pressed.key() == Qt::Key_Backspace ||
           pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_D);
}

} // namespace

struct LevelsPanel::Job
{
    std::vector<std::pair<IdentityKey, std::string>> summaries; // key and path
    std::vector<std::pair<IdentityKey, std::string>> pictures;
};

LevelsPanel::LevelsPanel(LevelDocument &document, const PalettePictures &pictures,
                         FileDialogPort &dialogs, QuestionPort &questions, QWidget *parent)
    : MapPanel(parent), document_(document), dialogs_(dialogs), questions_(questions),
      watcher_(new FolderWatcher(this))
{
    setObjectName(QString::fromLatin1(kLevelsPanelName));
    for (const ObjectType type : kPaletteTypes) {
        pictureImages_[static_cast<std::size_t>(type)] = pictures.picture(type).toImage();
    }
    worker_.setMaxThreadCount(QThread::idealThreadCount());
    connect(watcher_, &FolderWatcher::changed, this, &LevelsPanel::reread);
    connect(&document_, &LevelDocument::filePathChanged, this,
            &LevelsPanel::followDocumentFolder);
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
    list_->installEventFilter(this);
    // Widths set once, for a number and its picture, counts and the notes: measuring every row
    // of a large folder at each look would cost more than the rows themselves.
    const QFontMetrics metrics = list_->fontMetrics();
    const int margin = 2 * metrics.averageCharWidth();
    list_->setColumnWidth(NumberColumn, kPictureSize.width() + metrics.horizontalAdvance(
                                                                   QStringLiteral("000")) +
                                            3 * margin);
    for (const Column column : {EntriesColumn, ErrorsColumn, WarningsColumn}) {
        list_->setColumnWidth(column, metrics.horizontalAdvance(list_->headerItem()->text(column)) +
                                          2 * margin);
    }
    list_->setColumnWidth(NoteColumn,
                          metrics.horizontalAdvance(QStringLiteral("duplicate")) + 2 * margin);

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
    closeGaps_ = makeAction("Close Gaps", {}, [this] { closeGaps(); });
    moveUp_ = makeAction("Move Up", QKeySequence(Qt::ALT | Qt::Key_Up),
                         [this] { moveCurrentRow(kMoveUp); });
    moveDown_ = makeAction("Move Down", QKeySequence(Qt::ALT | Qt::Key_Down),
                           [this] { moveCurrentRow(kMoveDown); });

    auto *buttons = new QHBoxLayout;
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

    connect(list_, &QTreeWidget::currentItemChanged, this, &LevelsPanel::showActionStates);
    connect(list_, &QTreeWidget::doubleClicked, this,
            [this](const QModelIndex &index) { openRow(static_cast<std::size_t>(index.row())); });
    connect(list_, &QTreeWidget::customContextMenuRequested, this,
            &LevelsPanel::showContextMenu);
    placeContents(*list_);
    list_->setToolTip(folderError_);
    showRows();
}

LevelsPanel::~LevelsPanel()
{
    if (cancelJob_) {
        *cancelJob_ = true;
    }
    worker_.clear();
    worker_.waitForDone(); // its results are posted to this panel
}

// --- The folder ------------------------------------------------------------------------------

std::string LevelsPanel::listedFolder() const
{
    return folder_.empty() ? std::string(".") : folder_;
}

void LevelsPanel::showFolder(const std::string &folder)
{
    folder_ = folder;
    folderShown_ = true;
    watcher_->watch(listedFolder());
    reread();
}

void LevelsPanel::openFolder()
{
    const std::string folder = dialogs_.folderName(std::string(kOpenFolderTitle));
    if (!folder.empty()) {
        showFolder(folder);
    }
}

void LevelsPanel::followDocumentFolder()
{
    const std::string &path = document_.filePath();
    if (path.empty()) {
        return; // a New level has no folder: the one shown stays
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folderShown_ || folder != folder_) {
        showFolder(folder);
    }
}

void LevelsPanel::reread()
{
    if (!folderShown_) {
        return;
    }
    const std::optional<std::size_t> current = currentRow();
    const std::optional<LevelFolderRow> currentWas =
        current ? std::optional<LevelFolderRow>(rows_[*current]) : std::nullopt;

    LevelFolderListing listing = listLevelFolder(listedFolder());
    rows_ = std::move(listing.rows);
    identities_.assign(rows_.size(), std::nullopt);
    rowsOf_.clear();
    std::map<IdentityKey, Known> stillThere;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (!rows_[row].isFile()) {
            continue;
        }
        const std::optional<FileIdentity> identity =
            fileIdentityOf(pathInFolder(folder_, rows_[row].name));
        if (!identity) {
            continue; // gone since the listing: the next look drops its row
        }
        const IdentityKey key{identity->device, identity->inode, identity->size,
                              identity->modifiedSeconds, identity->modifiedNanoseconds};
        identities_[row] = key;
        rowsOf_[key].push_back(row);
        if (const auto found = known_.find(key); found != known_.end()) {
            stillThere.insert(*found);
        } else {
            stillThere.emplace(key, Known{});
        }
    }
    known_ = std::move(stillThere);
    unknownSummaries_ = 0;
    for (const auto &[key, known] : known_) {
        unknownSummaries_ += known.summary ? 0 : 1;
    }
    folderError_ =
        listing.error ? text("The folder cannot be read: " + *listing.error) : QString();
    if (list_ != nullptr) {
        list_->setToolTip(folderError_);
        showRows();
    }
    if (currentWas) {
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row].kind == currentWas->kind && rows_[row].name == currentWas->name &&
                (rows_[row].isFile() || rows_[row].number == currentWas->number)) {
                setCurrentRow(row);
                break;
            }
        }
    }
    startWork();
    if (isSettled()) {
        emit settled();
    }
}

bool LevelsPanel::isSettled() const
{
    return !watcher_->isReportDue() && unknownSummaries_ == 0;
}

// --- The rows --------------------------------------------------------------------------------

void LevelsPanel::showRows()
{
    const int scrolled = list_->verticalScrollBar()->value();
    list_->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(rows_.size()));
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const LevelFolderRow &level = rows_[row];
        auto *item = new QTreeWidgetItem;
        item->setText(NumberColumn, text(levelNumberText(level.number)));
        for (const Column column : {EntriesColumn, ErrorsColumn, WarningsColumn}) {
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (level.isFile()) {
            item->setText(NameColumn, text(level.name));
            if (level.duplicate) {
                item->setText(NoteColumn, QStringLiteral("duplicate"));
                item->setToolTip(NoteColumn,
                                 QStringLiteral("Another file has the number %1: the game loads "
                                                "only one of them")
                                     .arg(text(levelNumberText(level.number))));
            }
            showKnown(item, identities_[row] ? known_.at(*identities_[row]) : Known{});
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
    list_->addTopLevelItems(items);
    list_->verticalScrollBar()->setValue(scrolled);
    showActionStates();
}

void LevelsPanel::showKnown(QTreeWidgetItem *item, const Known &known)
{
    if (known.summary) {
        item->setText(EntriesColumn, QString::number(known.summary->entries));
        item->setText(ErrorsColumn, QString::number(known.summary->errors));
        item->setText(WarningsColumn, QString::number(known.summary->warnings));
        if (known.summary->refusal) {
            item->setToolTip(NameColumn, text(*known.summary->refusal));
        }
    } else {
        for (const Column column : {EntriesColumn, ErrorsColumn, WarningsColumn}) {
            item->setText(column, QStringLiteral("\u2026"));
        }
    }
    if (!known.picture.isNull()) {
        item->setIcon(NumberColumn, QIcon(QPixmap::fromImage(known.picture)));
    }
}

void LevelsPanel::updateItemsOf(const IdentityKey &key)
{
    const auto known = known_.find(key);
    const auto rows = rowsOf_.find(key);
    if (list_ == nullptr || known == known_.end() || rows == rowsOf_.end()) {
        return;
    }
    for (const std::size_t row : rows->second) {
        showKnown(list_->topLevelItem(static_cast<int>(row)), known->second);
    }
}

// --- The worker ------------------------------------------------------------------------------

void LevelsPanel::startWork()
{
    if (cancelJob_) {
        *cancelJob_ = true;
    }
    auto job = std::make_shared<Job>();
    std::set<IdentityKey> queued;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (!identities_[row] || !queued.insert(*identities_[row]).second) {
            continue;
        }
        const Known &known = known_.at(*identities_[row]);
        const std::string path = pathInFolder(folder_, rows_[row].name);
        if (!known.summary) {
            job->summaries.emplace_back(*identities_[row], path);
        }
        if (known.picture.isNull() && !(known.summary && known.summary->refusal)) {
            job->pictures.emplace_back(*identities_[row], path);
        }
    }
    if (job->summaries.empty() && job->pictures.empty()) {
        return;
    }
    cancelJob_ = std::make_shared<std::atomic<bool>>(false);
    // Every file's counts first, then the pictures, each in batches spread over the threads;
    // each batch's results go to the panel as one event for its thread to take.
    constexpr std::size_t kBatch = 32;
    for (std::size_t first = 0; first < job->summaries.size(); first += kBatch) {
        worker_.start([this, job, first, cancel = cancelJob_] {
            std::vector<std::pair<IdentityKey, LevelFileSummary>> found;
            const std::size_t end = std::min(first + kBatch, job->summaries.size());
            for (std::size_t i = first; i < end && !*cancel; ++i) {
                found.emplace_back(job->summaries[i].first,
                                   summarizeLevelFile(job->summaries[i].second));
            }
            QMetaObject::invokeMethod(
                this, [this, found = std::move(found)] { summariesFound(found); },
                Qt::QueuedConnection);
        });
    }
    for (std::size_t first = 0; first < job->pictures.size(); first += kBatch) {
        worker_.start([this, job, first, cancel = cancelJob_, pictures = pictureImages_] {
            std::vector<std::pair<IdentityKey, QImage>> drawn;
            const std::size_t end = std::min(first + kBatch, job->pictures.size());
            for (std::size_t i = first; i < end && !*cancel; ++i) {
                drawn.emplace_back(job->pictures[i].first,
                                   levelPicture(job->pictures[i].second, pictures));
            }
            QMetaObject::invokeMethod(
                this, [this, drawn = std::move(drawn)] { picturesDrawn(drawn); },
                Qt::QueuedConnection);
        });
    }
}

void LevelsPanel::summariesFound(
    const std::vector<std::pair<IdentityKey, LevelFileSummary>> &found)
{
    for (const auto &[key, summary] : found) {
        if (const auto known = known_.find(key); known != known_.end()) {
            unknownSummaries_ -= known->second.summary ? 0 : 1;
            known->second.summary = summary;
            updateItemsOf(key);
        }
    }
    if (isSettled()) {
        emit settled();
    }
}

void LevelsPanel::picturesDrawn(const std::vector<std::pair<IdentityKey, QImage>> &drawn)
{
    for (const auto &[key, picture] : drawn) {
        if (const auto known = known_.find(key); known != known_.end() && !picture.isNull()) {
            known->second.picture = picture;
            updateItemsOf(key);
        }
    }
}

// --- Acting on rows --------------------------------------------------------------------------

std::optional<std::size_t> LevelsPanel::currentRow() const
{
    QTreeWidgetItem *item = list_ != nullptr ? list_->currentItem() : nullptr;
    if (item == nullptr) {
        return std::nullopt;
    }
    const int row = list_->indexOfTopLevelItem(item);
    return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

void LevelsPanel::setCurrentRow(std::size_t row)
{
    if (QTreeWidgetItem *item = list()->topLevelItem(static_cast<int>(row))) {
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }
}

void LevelsPanel::openRow(std::size_t row)
{
    if (row < rows_.size() && rows_[row].isFile()) {
        document_.openInPlace(pathInFolder(folder_, rows_[row].name), dialogs_, questions_);
    }
}

void LevelsPanel::closeGaps()
{
    if (document_.isBusy()) {
        return;
    }
    const RenumberPlan plan = closeGapsPlan(rows_);
    if (plan.refusal) {
        document_.level().showMessage(*plan.refusal);
        return;
    }
    if (plan.renames.empty() ||
        questions_.ask(closeGapsQuestion(plan.renames), {Answer::Rename, Answer::Cancel}) !=
            Answer::Rename) {
        return;
    }
    std::string follow;
    if (const std::optional<std::size_t> current = currentRow()) {
        follow = rows_[*current].name;
        for (const FileRename &rename : plan.renames) {
            follow = rename.from == follow ? rename.to : follow;
        }
    }
    renumber(plan.renames, follow);
}

void LevelsPanel::moveCurrentRow(int direction)
{
    const std::optional<std::size_t> current = currentRow();
    if (document_.isBusy() || !current || !canMoveRow(rows_, *current, direction)) {
        return;
    }
    const RenumberPlan plan = moveRowPlan(rows_, *current, direction);
    if (plan.refusal) {
        document_.level().showMessage(*plan.refusal);
        return;
    }
    if (!plan.renames.empty()) {
        renumber(plan.renames, plan.renames.front().to);
    }
}

// The level's own file renamed is followed by the document; every file is looked at again at
// once, so the rows show the new names before any watch reports them.
void LevelsPanel::renumber(const std::vector<FileRename> &renames, const std::string &followName)
{
    const std::string &documentPath = document_.filePath();
    const std::optional<FileIdentity> documentFile =
        documentPath.empty() ? std::nullopt : fileIdentityOf(documentPath);
    std::optional<std::string> documentRenamedTo;
    for (const FileRename &rename : renames) {
        const std::optional<FileIdentity> file = fileIdentityOf(pathInFolder(folder_, rename.from));
        if (documentFile && file && file->device == documentFile->device &&
            file->inode == documentFile->inode) {
            documentRenamedTo =
                std::filesystem::path(documentPath).replace_filename(rename.to).string();
        }
    }
    std::string current = followName;
    if (const std::optional<std::string> failed = applyRenames(listedFolder(), renames)) {
        document_.level().showMessage(*failed);
        const std::optional<std::size_t> row = currentRow();
        current = row ? rows_[*row].name : std::string();
    } else if (documentRenamedTo) {
        document_.followRename(*documentRenamedTo);
    }
    reread();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].isFile() && rows_[row].name == current) {
            setCurrentRow(row);
        }
    }
}

void LevelsPanel::showActionStates()
{
    const std::optional<std::size_t> current = currentRow();
    bool anyGap = false;
    for (const LevelFolderRow &row : rows_) {
        anyGap = anyGap || !row.isFile();
    }
    closeGaps_->setEnabled(anyGap);
    moveUp_->setEnabled(current && canMoveRow(rows_, *current, kMoveUp));
    moveDown_->setEnabled(current && canMoveRow(rows_, *current, kMoveDown));
    closeGapsButton_->setEnabled(closeGaps_->isEnabled());
    moveUpButton_->setEnabled(moveUp_->isEnabled());
    moveDownButton_->setEnabled(moveDown_->isEnabled());
}

void LevelsPanel::showContextMenu(const QPoint &at)
{
    if (QTreeWidgetItem *item = list_->itemAt(at)) {
        list_->setCurrentItem(item);
    }
    QMenu menu(this);
    menu.addAction(closeGaps_);
    menu.addSeparator();
    menu.addAction(moveUp_);
    menu.addAction(moveDown_);
    menu.exec(list_->viewport()->mapToGlobal(at));
}

bool LevelsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::ShortcutOverride &&
        isPanelOwnKey(*static_cast<QKeyEvent *>(event))) {
        event->accept(); // the list takes the key: no shortcut of the level's sees it
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            if (const std::optional<std::size_t> row = currentRow()) {
                openRow(*row);
            }
            return true;
        }
        if (isPanelOwnKey(*key)) {
            return true; // nothing of the panel's, and no one else's
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace grhw
