#pragma once

// The Levels panel: a view of the level folder's model (document/level_folder_model.h), its
// rows in a list with their counts and pictures, Close Gaps, Move Up and Move Down as buttons,
// the list's context menu and Alt+Up and Alt+Down, and a row opened by a double-click or
// Enter. The keys that would change the level's entries do nothing here.
//
// The list and its buttons are made when the panel is first shown or its list first asked for;
// until then the model follows its folder all the same, and the rows wait for the list.

#include "document/level_folder_model.h"
#include "mapwindow/map_panel.h"
#include "ui/widget_contract.h"

#include <cstddef>
#include <optional>
#include <vector>

class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace grhw {

class PalettePictures;

// The picture of a level file as the model's rows hold it (a QImage), drawn with `pictures`.
LevelFolderModel::PictureDrawer levelPictureDrawer(const PalettePictures &pictures);

class LevelsPanel : public MapPanel
{
    Q_OBJECT
    // The contract's kLevelsSettledProperty.
    Q_PROPERTY(bool settled READ isSettled)

public:
    // The list's columns, in the widget contract's order.
    enum Column
    {
        NumberColumn = kLevelNumberColumn,
        NameColumn = kLevelNameColumn,
        EntriesColumn = kLevelEntriesColumn,
        ErrorsColumn = kLevelErrorsColumn,
        WarningsColumn = kLevelWarningsColumn,
        NoteColumn = kLevelNoteColumn,
        ColumnCount = kLevelColumnCount
    };

    explicit LevelsPanel(LevelFolderModel &model, QWidget *parent = nullptr);

    LevelFolderModel &model() { return model_; }
    // The list, made now if it was not yet, showing the rows as they stand.
    QTreeWidget *list();
    const std::vector<LevelFolderRow> &rows() const { return model_.rows(); }
    bool isSettled() const { return model_.isSettled(); }
    std::optional<std::size_t> currentRow() const { return model_.currentRow(); }
    // The row current in the list, scrolled into view.
    void setCurrentRow(std::size_t row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void makeContents() override;

private:
    void showRows();
    void showKnown(QTreeWidgetItem *item, std::size_t row);
    void showCurrentRow();
    void listCurrentChanged();
    void showActionStates();
    void showContextMenu(const QPoint &at);

    LevelFolderModel &model_;
    QTreeWidget *list_ = nullptr;
    QPushButton *closeGapsButton_ = nullptr;
    QPushButton *moveUpButton_ = nullptr;
    QPushButton *moveDownButton_ = nullptr;
    QAction *closeGaps_ = nullptr;
    QAction *moveUp_ = nullptr;
    QAction *moveDown_ = nullptr;
    bool showingRows_ = false; // the list is being filled: its current item says nothing
};

} // namespace grhw
