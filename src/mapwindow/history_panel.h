#pragma once

// The History panel: the level's steps as a list, oldest first, below a first row "Start" (the
// level before the oldest step kept), each named as Edit > Undo names it. The row of the level
// as it stands is marked (bold), rows that Redo could bring back are greyed. A click on a row, or
// Enter on it, takes the level there in one action; the steps stay as they are.
//
// The list follows the history as it changes, touching only the rows that changed: a new step
// is one row added (and the rows Redo had removed), Undo, Redo or a jump only restyles the rows
// between where the level stood and where it stands.
//
// The list and the rows' model are made when the panel is first shown or its list first asked
// for: they are worked out from the history as it then stands.

#include "mapwindow/map_panel.h"

#include "model/level_history.h"

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

class QListView;

namespace grhw {

class LevelDocument;

class HistoryListModel : public QAbstractListModel, private HistoryObserver
{
    Q_OBJECT

public:
    explicit HistoryListModel(LevelDocument &document, QObject *parent = nullptr);
    ~HistoryListModel() override;

    // The row of the level as it stands; row n stands for the level just after the nth step.
    int currentRow() const { return current_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    void currentRowChanged(int row);

private:
    void historyChanged() override;
    // The steps the rows stand for as the history holds them now, by identity; an edit run that
    // has changed the level is the newest, as Edit > Undo counts it, and Redo has nothing then.
    std::vector<std::uint64_t> listedSteps() const;
    QString label(int row) const;

    LevelDocument &document_;
    const LevelHistory &history_;
    std::vector<std::uint64_t> steps_; // the rows after Start
    int current_ = 0;
};

class HistoryPanel : public MapPanel
{
    Q_OBJECT

public:
    HistoryPanel(LevelDocument &document, QWidget *parent = nullptr);

    // The list, made now if it was not yet, showing the steps as they stand.
    QListView &list();

protected:
    void showEvent(QShowEvent *event) override;
    void makeContents() override;

private:
    void jumpToRow(const QModelIndex &index);
    void showCurrentRow(int row);

    LevelDocument &document_;
    HistoryListModel *model_ = nullptr;
    QListView *list_ = nullptr;
};

} // namespace grhw
