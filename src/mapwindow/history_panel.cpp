/*
 * Lists the undo history and takes the level to the row the user picks. HistoryListModel keeps its
 * own copy of the step identities and of the current row; at each historyChanged it compares that
 * copy with a fresh listedSteps() and announces the difference as row changes. Row 0 is Start and
 * row n stands for the nth step, so a row number is also the number of steps done there.
 * HistoryPanel passes a picked row to the document and moves the list's current row when the model
 * reports a new one.
 */
#include "mapwindow/history_panel.h"

#include "document/level_document.h"
#include "ui/widget_contract.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

namespace grhw {

// steps_ is filled by listedSteps(), which reads history_, so history_ has to stay declared before
// it. The document holds a pointer to this observer until the destructor removes it, so the
// document must outlive the model.
HistoryListModel::HistoryListModel(LevelDocument &document, QObject *parent)
    : QAbstractListModel(parent), document_(document), history_(document.history()),
      steps_(listedSteps()), current_(static_cast<int>(history_.undoCount()))
{
    document_.addHistoryObserver(this);
}

HistoryListModel::~HistoryListModel()
{
    document_.removeHistoryObserver(this);
}

std::vector<std::uint64_t> HistoryListModel::listedSteps() const
{
    const std::size_t done = history_.position();
    // More steps to undo than the position counts means that an open edit run has changed the
    // level. With five steps and position 3, an undo count of 3 lists all five; an undo count of 4
    // lists the first three and a 0 for the run.
    const bool runCounts = history_.undoCount() > done;
    const std::size_t kept = runCounts ? done : history_.stepCount();
    std::vector<std::uint64_t> steps;
    steps.reserve(kept + 1);
    for (std::size_t i = 0; i < kept; ++i) {
        steps.push_back(history_.stepId(i));
    }
    if (runCounts) {
        steps.push_back(0); // the open run, which has no number until it ends
    }
    return steps;
}

QString HistoryListModel::label(int row) const
{
    if (row == 0) {
        return QStringLiteral("Start");
    }
    // Start takes row 0, so row n is step n - 1. The open run's row has no step to ask for a label
    // and takes the Undo label instead.
    const auto step = static_cast<std::size_t>(row - 1);
    if (step >= history_.position() && history_.undoCount() > history_.position()) {
        return QString::fromStdString(history_.undoLabel());
    }
    return QString::fromStdString(history_.stepLabel(step));
}

int HistoryListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children. The 1 is Start, which is
    // not in steps_.
    return parent.isValid() ? 0 : static_cast<int>(steps_.size()) + 1;
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return label(row);
    case Qt::FontRole:
        if (row == current_) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        // Rows after the current one are the steps Redo would bring back; both roles below draw
        // the line at current_.
        if (row > current_) {
            return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
        }
        return {};
    case Qt::AccessibleDescriptionRole:
        if (row == current_) {
            return QString::fromLatin1(kHistoryCurrentRowDescription);
        }
        if (row > current_) {
            return QString::fromLatin1(kHistoryRedoRowDescription);
        }
        return {};
    default:
        return {};
    }
}

// Brings steps_ in line with the history in three stages: steps dropped from the front, then the
// tail that differs, then the current row. From {4, 5, 6} to {5, 6, 7}, row 1 is removed because 4
// is below 5, then 7 is inserted as row 3. This relies on step identities growing with age, newest
// highest.
void HistoryListModel::historyChanged()
{
    const std::vector<std::uint64_t> now = listedSteps();
    int before = current_;

    // The oldest steps the history no longer keeps.
    std::size_t dropped = 0;
    // A 0 is the open run, not an old step, and would otherwise compare as older than everything.
    // An empty new list has no front to compare; the tail stage then removes all the rows.
    while (!now.empty() && dropped < steps_.size() && steps_[dropped] != 0 &&
           steps_[dropped] < now.front()) {
        ++dropped;
    }
    if (dropped > 0) {
        beginRemoveRows({}, 1, static_cast<int>(dropped));
        steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(dropped));
        endRemoveRows();
        // The old current row moves up with the rows: row 5 becomes row 3 when two are dropped,
        // and Start is the lowest it can reach.
        before = std::max(0, before - static_cast<int>(dropped));
    }

    // The newest rows that are other steps now: Redo's steps replaced by a new one, an edit run
    // opened or ended.
    const auto first = static_cast<std::size_t>(
        std::mismatch(steps_.begin(), steps_.end(), now.begin(), now.end()).first - steps_.begin());
    // The comparison stops at the first difference or at the end of the shorter list; the 1 skips
    // Start.
    const int firstRow = static_cast<int>(first) + 1;
    // Equal lengths are overwritten in place, without removing rows. When a run ends, {1, 2, 0}
    // becomes {1, 2, 3} and only row 3 is announced as changed.
    if (steps_.size() == now.size() && first < now.size()) {
        std::copy(now.begin() + static_cast<std::ptrdiff_t>(first), now.end(),
                  steps_.begin() + static_cast<std::ptrdiff_t>(first));
        emit dataChanged(index(firstRow), index(static_cast<int>(now.size())));
    } else if (steps_.size() != now.size()) {
        if (first < steps_.size()) {
            beginRemoveRows({}, firstRow, static_cast<int>(steps_.size()));
            steps_.resize(first);
            endRemoveRows();
        }
        if (first < now.size()) {
            beginInsertRows({}, firstRow, static_cast<int>(now.size()));
            steps_.insert(steps_.end(), now.begin() + static_cast<std::ptrdiff_t>(first),
                          now.end());
            endInsertRows();
        }
    }

    // The rows between where the level stood and where it stands change their look.
    current_ = static_cast<int>(history_.undoCount());
    // The old row may lie past the end once rows were removed, and an index there would be
    // invalid. With the old row 5, current row 3 and last row 3, both ends become 3.
    const int last = rowCount() - 1;
    const int low = std::min({before, current_, last});
    const int high = std::min(std::max(before, current_), last);
    if (before != current_) {
        emit dataChanged(index(low), index(high));
    }
    // Sent even when the number is the same: a step dropped at the front and one added at the end
    // leave the number alone but change which row it is.
    emit currentRowChanged(current_);
}

HistoryPanel::HistoryPanel(LevelDocument &document, QWidget *parent)
    : MapPanel(parent), document_(document)
{
    setObjectName(QString::fromLatin1(kHistoryPanelName));
}

QListView &HistoryPanel::list()
{
    ensureContents();
    return *list_;
}

void HistoryPanel::makeContents()
{
    model_ = new HistoryListModel(document_, this);
    list_ = new QListView(this);
    list_->setObjectName(QString::fromLatin1(kHistoryListName));
    list_->setModel(model_);
    list_->setUniformItemSizes(true); // a thousand rows laid out without measuring each
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(QStringLiteral("History"));
    auto *caption = new QLabel(QStringLiteral("History"), this);
    caption->setBuddy(list_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(list_, 1);

    // A click takes the level there, and so does Enter (activated); a second call for the same
    // row finds the level there already and changes nothing.
    connect(list_, &QListView::clicked, this, &HistoryPanel::jumpToRow);
    connect(list_, &QListView::activated, this, &HistoryPanel::jumpToRow);
    connect(model_, &HistoryListModel::currentRowChanged, this, &HistoryPanel::showCurrentRow);
    placeContents(*list_);
    // The signal reports only later changes, so the first row is set by hand.
    showCurrentRow(model_->currentRow());
}

void HistoryPanel::jumpToRow(const QModelIndex &index)
{
    if (index.isValid()) {
        // The row number is the number of steps done there, so Start jumps to 0.
        document_.jumpTo(static_cast<std::size_t>(index.row()));
    }
}

// Hidden, the list does not follow the current row into view; shown, it starts there.
void HistoryPanel::showEvent(QShowEvent *event)
{
    // The base class goes first: list_ and model_ are null until makeContents has run.
    MapPanel::showEvent(event);
    list_->scrollTo(model_->index(model_->currentRow()));
}

void HistoryPanel::showCurrentRow(int row)
{
    const QModelIndex current = model_->index(row);
    if (list_->currentIndex() != current) {
        // Setting the current index sends neither clicked nor activated, so following the history
        // does not cause another jump.
        list_->setCurrentIndex(current);
    }
    if (isVisible()) {
        list_->scrollTo(current);
    }
}

} // namespace grhw
