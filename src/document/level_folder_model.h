#pragma once

// The Levels panel's model: the level files of one folder in the game's order, each with its
// number, name, entry count, error and warning counts (as the Problems list would show them for
// that level alone) and a small picture of its map; a row for each missing number and
// duplicates marked. The rows follow the folder as any program changes it, and the folder of
// the document's file. A row opens in place of the level being edited; Close Gaps, Move Up and
// Move Down renumber the files, all or nothing. Renumbering, and the question before it, is
// one of the document's actions: refused while another runs, and no other runs meanwhile.
//
// The counts and pictures are worked out on threads of the model's own (one per processor),
// the counts of every file first, then the pictures, so the rows show at once and fill in.
// What was worked out is kept by the file's identity, so a file renamed keeps its counts and
// picture. What a picture is belongs to the windows (Qt Gui): they hand in the drawing, and the
// model keeps what it draws as it is.

#include "document/folder_watcher.h"
#include "files/file_identity.h"
#include "levels/level_folder.h"
#include "levels/level_renumbering.h"

#include <QObject>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace grhw {

class FileDialogPort;
class LevelDocument;
class QuestionPort;

class LevelFolderModel : public QObject
{
    Q_OBJECT

public:
    // The picture of the level file at `path`, called on the model's threads, several at once;
    // nothing (an invalid QVariant) where there is none to draw.
    using PictureDrawer = std::function<QVariant(const std::string &path)>;

    LevelFolderModel(LevelDocument &document, FileDialogPort &dialogs, QuestionPort &questions,
                     PictureDrawer drawPicture, QObject *parent = nullptr);
    ~LevelFolderModel() override;
    LevelFolderModel(const LevelFolderModel &) = delete;
    LevelFolderModel &operator=(const LevelFolderModel &) = delete;

    // The folder shown: "" for the current folder.
    const std::string &folder() const { return folder_; }
    void showFolder(const std::string &folder);
    // File > Open Folder: the folder dialog, then that folder shown; no level is opened. One of
    // the document's actions; false when refused.
    bool openFolder();
    // Reads the folder again now.
    void reread();

    const std::vector<LevelFolderRow> &rows() const { return rows_; }
    // Why the folder cannot be read, as the user is told; empty when it can.
    const std::string &folderError() const { return folderError_; }
    // What is known of a file row's file: nothing until its counts are (and for a gap).
    const std::optional<LevelFileSummary> &summary(std::size_t row) const;
    // The row's picture as drawn; nothing until it is, or where none can be drawn.
    QVariant picture(std::size_t row) const;
    // Every file row's counts are known and the rows are up to date with what the folder held
    // at the last look.
    bool isSettled() const;

    // The row acted on: it follows its file through a new listing and a renumbering.
    std::optional<std::size_t> currentRow() const { return current_; }
    void setCurrentRow(std::optional<std::size_t> row);
    bool canCloseGaps() const;
    bool canMoveCurrentRow(int direction) const;

    // The level of `row` in place of the one being edited, as one step.
    bool openRow(std::size_t row);
    // After a question naming every rename; false when refused as another action runs.
    bool closeGaps();
    bool moveCurrentRow(int direction);

signals:
    // The folder was read again: every row, and the folder's error, may differ.
    void rowsChanged();
    // The counts or the picture of the file of `row` became known.
    void rowKnown(std::size_t row);
    void currentRowChanged();
    // Every row's counts have become known (isSettled()).
    void settled();

private:
    using IdentityKey = FileIdentity;
    struct Known
    {
        std::optional<LevelFileSummary> summary;
        QVariant picture;
    };
    struct Job; // one pass of the workers over the files not yet known

    std::string listedFolder() const;
    void followDocumentFolder();
    void startWork();
    void summariesFound(const std::vector<std::pair<IdentityKey, LevelFileSummary>> &found);
    void picturesDrawn(const std::vector<std::pair<IdentityKey, QVariant>> &drawn);
    void tellRowsOf(const IdentityKey &key);
    // Inside the document's action: the renames done or all taken back, the level's own file
    // followed, the rows read again and the current row on `followName`'s file.
    void renumber(const std::vector<FileRename> &renames, const std::string &followName);

    LevelDocument &document_;
    FileDialogPort &dialogs_;
    QuestionPort &questions_;
    PictureDrawer drawPicture_;
    FolderWatcher watcher_;

    std::string folder_;
    bool folderShown_ = false;
    std::string folderError_;
    std::vector<LevelFolderRow> rows_;
    std::optional<std::size_t> current_;
    std::vector<std::optional<IdentityKey>> identities_;     // by row; nothing for a gap
    std::map<IdentityKey, std::vector<std::size_t>> rowsOf_; // the rows of each file
    std::map<IdentityKey, Known> known_;                     // the files of the rows, by identity
    std::size_t unknownSummaries_ = 0;                       // of those
    QThreadPool worker_; // a thread per processor; its jobs run side by side
    std::shared_ptr<std::atomic<bool>> cancelJob_;
};

} // namespace grhw
