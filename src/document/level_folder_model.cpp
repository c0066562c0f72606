/*
 * Lists a folder's level files as rows and learns what each file holds on worker threads, so a
 * large folder appears at once and fills in later. The folder comes from the user or follows the
 * document's file, and a watcher's report or a renumbering lists it again. Results are stored by
 * file identity, not by row, so a new listing keeps what is already known and starts work only for
 * the rest. Workers touch no shared state: they post results to the model's thread, which alone
 * reads and writes the rows and maps. Opening and renumbering go through the document, which
 * refuses them while another action runs.
 */
#include "document/level_folder_model.h"

#include "document/level_document.h"
#include "files/file_identity.h"
#include "levels/file_dialog_port.h"
#include "model/level.h"
#include "model/ports.h"

#include <QThread>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

namespace grhw {
namespace {

constexpr std::string_view kOpenFolderTitle = "Open Folder";
constexpr std::string_view kFolderUnreadable = "The folder cannot be read: ";

} // namespace

// One round of work, shared by its batches. It is filled before the first batch starts and only
// read afterwards, so the threads need no lock.
struct LevelFolderModel::Job
{
    std::vector<std::pair<IdentityKey, std::string>> summaries; // key and path
    std::vector<std::pair<IdentityKey, std::string>> pictures;
};

LevelFolderModel::LevelFolderModel(LevelDocument &document, FileDialogPort &dialogs,
                                   QuestionPort &questions, PictureDrawer drawPicture,
                                   QObject *parent)
    : QObject(parent), document_(document), dialogs_(dialogs), questions_(questions),
      drawPicture_(std::move(drawPicture))
{
    worker_.setMaxThreadCount(QThread::idealThreadCount());
    connect(&watcher_, &FolderWatcher::changed, this, &LevelFolderModel::reread);
    connect(&document_, &LevelDocument::filePathChanged, this,
            &LevelFolderModel::followDocumentFolder);
}

LevelFolderModel::~LevelFolderModel()
{
    // The batches hold a pointer to this model, so none may outlive it: the flag stops running
    // ones after their present file, clear() drops those not yet started, and the wait covers the
    // rest.
    if (cancelJob_) {
        *cancelJob_ = true;
    }
    worker_.clear();
    worker_.waitForDone(); // its results are posted to this model
}

// --- The folder ------------------------------------------------------------------------------

std::string LevelFolderModel::listedFolder() const
{
    // A level path without a directory part gives an empty folder. folder_ keeps it empty, so that
    // followDocumentFolder() finds it equal to parent_path(), and only listing and watching use
    // ".".
    return folder_.empty() ? std::string(".") : folder_;
}

void LevelFolderModel::showFolder(const std::string &folder)
{
    folder_ = folder;
    // Needed beside folder_, because an empty folder_ can also mean the current directory.
    folderShown_ = true;
    watcher_.watch(listedFolder());
    reread();
}

bool LevelFolderModel::openFolder()
{
    // The dialog's event loop runs inside the action, as every dialog of the document's does.
    return document_.interact([this](Level &) {
        const std::string folder = dialogs_.folderName(std::string(kOpenFolderTitle));
        if (!folder.empty()) {
            showFolder(folder);
        }
    });
}

void LevelFolderModel::followDocumentFolder()
{
    const std::string &path = document_.filePath();
    if (path.empty()) {
        return; // a New level has no folder: the one shown stays
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Another level of the same folder changes nothing here; a new file in it comes in through the
    // watcher.
    if (!folderShown_ || folder != folder_) {
        showFolder(folder);
    }
}

// Rebuilds everything indexed by row, and carries over the results of files still listed. Row
// numbers and references from summary() taken before this call are no longer good after it.
void LevelFolderModel::reread()
{
    if (!folderShown_) {
        return;
    }
    // Copied before rows_ is replaced, since current_ is only an index into the old rows.
    const std::optional<LevelFolderRow> currentWas =
        current_ ? std::optional<LevelFolderRow>(rows_[*current_]) : std::nullopt;

    LevelFolderListing listing = listLevelFolder(listedFolder());
    rows_ = std::move(listing.rows);
    // Runs parallel to rows_; an entry stays empty for a row that is no file or whose file has
    // vanished.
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
        const IdentityKey &key = *identity;
        identities_[row] = key;
        // Two names of one file (hard links) share one key: both rows are listed here, while
        // known_ holds a single entry for them.
        rowsOf_[key].push_back(row);
        if (const auto found = known_.find(key); found != known_.end()) {
            stillThere.insert(*found);
        } else {
            stillThere.emplace(key, Known{});
        }
    }
    known_ = std::move(stillThere);
    // Counts files, not rows: three new rows of which two are links to one file give 2.
    unknownSummaries_ = 0;
    for (const auto &[key, known] : known_) {
        unknownSummaries_ += known.summary ? 0 : 1;
    }
    folderError_ = listing.error ? std::string(kFolderUnreadable) + *listing.error : std::string();
    current_.reset();
    if (currentWas) {
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            // A file is found again by its name even if its number differs; other rows must also
            // agree in number. With no match there is no current row. Only rowsChanged tells of
            // this, not currentRowChanged.
            if (rows_[row].kind == currentWas->kind && rows_[row].name == currentWas->name &&
                (rows_[row].isFile() || rows_[row].number == currentWas->number)) {
                current_ = row;
                break;
            }
        }
    }
    emit rowsChanged();
    startWork();
    // When every summary was already known, no batch will come back to report it, so it is said
    // here.
    if (isSettled()) {
        emit settled();
    }
}

bool LevelFolderModel::isSettled() const
{
    // Pictures do not count: the model can be settled while they are still being drawn.
    return !watcher_.isReportDue() && unknownSummaries_ == 0;
}

const std::optional<LevelFileSummary> &LevelFolderModel::summary(std::size_t row) const
{
    static const std::optional<LevelFileSummary> kUnknown;
    if (row >= identities_.size() || !identities_[row]) {
        return kUnknown;
    }
    // at() finds the key because reread() fills identities_ and known_ together.
    return known_.at(*identities_[row]).summary;
}

QVariant LevelFolderModel::picture(std::size_t row) const
{
    if (row >= identities_.size() || !identities_[row]) {
        return {};
    }
    return known_.at(*identities_[row]).picture;
}

// --- The workers -----------------------------------------------------------------------------

void LevelFolderModel::startWork()
{
    // Files of the old round that are still unknown are queued again below. Its batches still
    // deliver what they had finished, so one file may be reported twice.
    if (cancelJob_) {
        *cancelJob_ = true;
    }
    auto job = std::make_shared<Job>();
    std::set<IdentityKey> queued;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // A file with several names is queued once, under the path of its first row.
        if (!identities_[row] || !queued.insert(*identities_[row]).second) {
            continue;
        }
        const Known &known = known_.at(*identities_[row]);
        const std::string path = pathInFolder(folder_, rows_[row].name);
        if (!known.summary) {
            job->summaries.emplace_back(*identities_[row], path);
        }
        // A file already known to be refused gets no picture. One without a summary yet is queued
        // for both.
        if (drawPicture_ && !known.picture.isValid() &&
            !(known.summary && known.summary->refusal)) {
            job->pictures.emplace_back(*identities_[row], path);
        }
    }
    if (job->summaries.empty() && job->pictures.empty()) {
        return;
    }
    // A new flag for each round: setting the old one back to false would let cancelled batches run
    // on.
    cancelJob_ = std::make_shared<std::atomic<bool>>(false);
    // Every file's counts first, then the pictures, each in batches spread over the threads;
    // each batch's results come back as one event for the model's thread to take.
    constexpr std::size_t kBatch = 32;
    // With 70 files the batches cover 0 to 31, 32 to 63 and 64 to 69.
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
        // The drawing function runs on several threads at once, so it must allow that.
        worker_.start([this, job, first, cancel = cancelJob_, draw = drawPicture_] {
            std::vector<std::pair<IdentityKey, QVariant>> drawn;
            const std::size_t end = std::min(first + kBatch, job->pictures.size());
            for (std::size_t i = first; i < end && !*cancel; ++i) {
                drawn.emplace_back(job->pictures[i].first, draw(job->pictures[i].second));
            }
            QMetaObject::invokeMethod(
                this, [this, drawn = std::move(drawn)] { picturesDrawn(drawn); },
                Qt::QueuedConnection);
        });
    }
}

void LevelFolderModel::summariesFound(
    const std::vector<std::pair<IdentityKey, LevelFileSummary>> &found)
{
    for (const auto &[key, summary] : found) {
        // The file may have left the listing while it was being read; its result is then dropped.
        if (const auto known = known_.find(key); known != known_.end()) {
            // Only the first summary of a file lowers the count, so a second report from a
            // cancelled round cannot take it below zero.
            unknownSummaries_ -= known->second.summary ? 0 : 1;
            known->second.summary = summary;
            tellRowsOf(key);
        }
    }
    if (isSettled()) {
        emit settled();
    }
}

void LevelFolderModel::picturesDrawn(const std::vector<std::pair<IdentityKey, QVariant>> &drawn)
{
    for (const auto &[key, picture] : drawn) {
        // An invalid picture is not stored, so the next startWork() tries that file again.
        if (const auto known = known_.find(key); known != known_.end() && picture.isValid()) {
            known->second.picture = picture;
            tellRowsOf(key);
        }
    }
}

void LevelFolderModel::tellRowsOf(const IdentityKey &key)
{
    if (const auto rows = rowsOf_.find(key); rows != rowsOf_.end()) {
        for (const std::size_t row : rows->second) {
            emit rowKnown(row);
        }
    }
}

// --- Acting on rows --------------------------------------------------------------------------

void LevelFolderModel::setCurrentRow(std::optional<std::size_t> row)
{
    // A row past the end clears the current row.
    if (row && *row >= rows_.size()) {
        row.reset();
    }
    if (row != current_) {
        current_ = row;
        emit currentRowChanged();
    }
}

bool LevelFolderModel::canCloseGaps() const
{
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const LevelFolderRow &row) { return !row.isFile(); });
}

bool LevelFolderModel::canMoveCurrentRow(int direction) const
{
    return current_ && canMoveRow(rows_, *current_, direction);
}

bool LevelFolderModel::openRow(std::size_t row)
{
    return row < rows_.size() && rows_[row].isFile() &&
           document_.openInPlace(pathInFolder(folder_, rows_[row].name), dialogs_, questions_);
}

bool LevelFolderModel::closeGaps()
{
    // The result says whether the action ran, not whether anything was renamed: a refused plan or
    // a Cancel ends it early as well.
    return document_.interact([this](Level &level) {
        const RenumberPlan plan = closeGapsPlan(rows_);
        if (plan.refusal) {
            level.showMessage(*plan.refusal);
            return;
        }
        if (plan.renames.empty() ||
            questions_.ask(closeGapsQuestion(plan.renames), {Answer::Rename, Answer::Cancel}) !=
                Answer::Rename) {
            return;
        }
        std::string follow;
        if (current_) {
            // Follows the current file through the renames in list order: with 5 to 4 and then 6
            // to 5, a current 6 ends as 5.
            follow = rows_[*current_].name;
            for (const FileRename &rename : plan.renames) {
                follow = rename.from == follow ? rename.to : follow;
            }
        }
        renumber(plan.renames, follow);
    });
}

bool LevelFolderModel::moveCurrentRow(int direction)
{
    // Checked before interact(), which would end a run of typing even for a move that cannot be
    // made. It also ensures that current_ is set for the action.
    if (document_.isBusy() || !canMoveCurrentRow(direction)) {
        return false;
    }
    return document_.interact([this, direction](Level &level) {
        const RenumberPlan plan = moveRowPlan(rows_, *current_, direction);
        if (plan.refusal) {
            level.showMessage(*plan.refusal);
            return;
        }
        if (!plan.renames.empty()) {
            // The plan's first rename has to be that of the moved row, as its new name is the one
            // kept current.
            renumber(plan.renames, plan.renames.front().to);
        }
    });
}

// The level's own file renamed is followed by the document; every file is looked at again at
// once, so the rows show the new names before any watch reports them.
void LevelFolderModel::renumber(const std::vector<FileRename> &renames,
                                const std::string &followName)
{
    const std::string &documentPath = document_.filePath();
    // Taken before any rename, while the old names still lead to their files.
    const std::optional<FileIdentity> documentFile =
        documentPath.empty() ? std::nullopt : fileIdentityOf(documentPath);
    std::optional<std::string> documentRenamedTo;
    for (const FileRename &rename : renames) {
        const std::optional<FileIdentity> file = fileIdentityOf(pathInFolder(folder_, rename.from));
        // Compares the files and not the paths, because the document may spell the same folder
        // differently, say relative against absolute.
        if (documentFile && file && file->device == documentFile->device &&
            file->inode == documentFile->inode) {
            // Keeps the document's own spelling of the folder and changes only the last part.
            documentRenamedTo =
                std::filesystem::path(documentPath).replace_filename(rename.to).string();
        }
    }
    std::string current = followName;
    if (const std::optional<std::string> failed = applyRenames(listedFolder(), renames)) {
        document_.level().showMessage(*failed);
        // After a failure the document keeps its path, and the row current before stays the one to
        // look for.
        current = current_ ? rows_[*current_].name : std::string();
    } else if (documentRenamedTo) {
        document_.followRename(*documentRenamedTo);
    }
    // Must come before the search, which needs the new names in rows_. If none matches, the
    // current row reread() chose stands.
    reread();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].isFile() && rows_[row].name == current) {
            setCurrentRow(row);
            break;
        }
    }
}

} // namespace grhw
