#pragma once

// The Levels panel: the level files of one folder in the game's order, each with its number,
// name, entry count, error and warning counts (as the Problems list would show them for that
// level alone) and a small picture of its map; a row for each missing number and duplicates
// marked. The list follows the folder as any program changes it. A row opens in place of the
// level being edited; Close Gaps, Move Up and Move Down renumber the files, all or nothing.
//
// The counts and pictures are worked out on threads of the panel's own (one per processor), the
// counts of every file first, then the pictures, so the rows show at once and fill in. What was
// worked out is kept by the file's identity, so a file renamed keeps its counts and picture.
//
// The list and its buttons are made when the panel is first shown or its list first asked for;
// until then the panel follows its folder all the same, and the rows wait for the list.

#include "mapwindow/map_panel.h"

#include "files/file_identity.h"
#include "levels/level_folder.h"
#include "levels/level_renumbering.h"

#include <QImage>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace grhw {

class FileDialogPort;
class FolderWatcher;
class LevelDocument;
class PalettePictures;
class QuestionPort;

class LevelsPanel : public MapPanel
{
    Q_OBJECT

public:
    enum Column
    {
        NumberColumn, // with the picture
        NameColumn,
        EntriesColumn,
        ErrorsColumn,
        WarningsColumn,
        NoteColumn, // "gap", "duplicate"
        ColumnCount
    };

    LevelsPanel(LevelDocument &document, const PalettePictures &pictures, FileDialogPort &dialogs,
                QuestionPort &questions, QWidget *parent = nullptr);
    ~LevelsPanel() override;

    // The folder shown: "" for the current folder.
    const std::string &folder() const { return folder_; }
    void showFolder(const std::string &folder);
    // File > Open Folder: the folder dialog, then that folder shown; no level is opened.
    void openFolder();

    // The list, made now if it was not yet, showing the rows as they stand.
    QTreeWidget *list();
    const std::vector<LevelFolderRow> &rows() const { return rows_; }
    // Every file row's counts are known and the list is up to date with what the folder held
    // at the last look.
    bool isSettled() const;
    // Reads the folder again now.
    void reread();

    // The row as the list's current one, or nothing.
    std::optional<std::size_t> currentRow() const;
    void setCurrentRow(std::size_t row);
    // The level of `row` in place of the one being edited, as one step.
    void openRow(std::size_t row);
    void closeGaps();
    void moveCurrentRow(int direction);

signals:
    // Every row's counts have become known (isSettled()).
    void settled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void makeContents() override;

private:
    using IdentityKey = std::tuple<dev_t, ino_t, std::int64_t, std::int64_t, std::int64_t>;
    struct Known
    {
        std::optional<LevelFileSummary> summary;
        QImage picture;
    };
    struct Job; // one pass of the worker over the files not yet known

    std::string listedFolder() const;
    void showRows();
    void showKnown(QTreeWidgetItem *item, const Known &known);
    void startWork();
    void summariesFound(const std::vector<std::pair<IdentityKey, LevelFileSummary>> &found);
    void picturesDrawn(const std::vector<std::pair<IdentityKey, QImage>> &drawn);
    void updateItemsOf(const IdentityKey &key);
    void showActionStates();
    void showContextMenu(const QPoint &at);
    void renumber(const std::vector<FileRename> &renames, const std::string &followName);
    void followDocumentFolder();

    LevelDocument &document_;
    FileDialogPort &dialogs_;
    QuestionPort &questions_;
    std::array<QImage, 4> pictureImages_; // the palette pictures by ObjectType, for the worker
    QTreeWidget *list_ = nullptr;
    QPushButton *closeGapsButton_ = nullptr;
    QPushButton *moveUpButton_ = nullptr;
    QPushButton *moveDownButton_ = nullptr;
    QAction *closeGaps_ = nullptr;
    QAction *moveUp_ = nullptr;
    QAction *moveDown_ = nullptr;
    FolderWatcher *watcher_ = nullptr;

    std::string folder_;
    bool folderShown_ = false;
    QString folderError_; // why the folder cannot be read, as the list's tooltip says it
    std::vector<LevelFolderRow> rows_;
    std::vector<std::optional<IdentityKey>> identities_; // by row; nothing for a gap
    std::map<IdentityKey, std::vector<std::size_t>> rowsOf_; // the rows of each file
    std::map<IdentityKey, Known> known_; // the files of the rows, by identity
    std::size_t unknownSummaries_ = 0;  // of those
    QThreadPool worker_; // a thread per processor; its jobs run side by side
    std::shared_ptr<std::atomic<bool>> cancelJob_;
};

} // namespace grhw
