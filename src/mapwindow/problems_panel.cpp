/*
 * Shows the document's problems as tree rows and as a count label. Both widgets read the document
 * once when built and again on each problemsChanged. The list keeps in shown_ a copy of the
 * problems behind its rows, row i being shown_[i]; finding the changed rows and naming the chosen
 * problem both rest on that match. The panel makes its list in makeContents and passes the list's
 * problemChosen on as its own signal.
 */
#include "mapwindow/problems_panel.h"

#include "document/level_document.h"
#include "files/printable_text.h"
#include "ui/widget_contract.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace grhw {
namespace {

// The header captions are given by position, so they stand over the right cells only while these
// constants run from 0 to 3 in this order.
enum Column
{
    SeverityColumn = kProblemSeverityColumn,
    EntryColumn = kProblemEntryColumn,
    FieldColumn = kProblemFieldColumn,
    SentenceColumn = kProblemSentenceColumn
};

// Sets all four columns, blanks included, because showProblems reuses items: an entry number or
// field label of the row's earlier problem must not stay behind.
void showRow(QTreeWidgetItem &item, const LevelProblem &problem)
{
    item.setText(SeverityColumn, QString::fromLatin1(severityWord(problem.severity)));
    item.setText(EntryColumn, problem.entry > 0 ? QString::number(problem.entry) : QString());
    item.setText(FieldColumn,
                 problem.field ? QString::fromLatin1(fieldLabel(*problem.field)) : QString());
    const QString sentence = shownProblemText(problem.message);
    item.setText(SentenceColumn, sentence);
    // The whole sentence, where the column is too narrow for it.
    item.setToolTip(SentenceColumn, sentence);
}

} // namespace

// Escaped as `grhw-level check` prints it, each character as the warning about it names it.
QString shownProblemText(std::string_view text)
{
    // The size goes along with the data, so the conversion does not look for a terminating zero.
    const std::string shown = printable(text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

ProblemsList::ProblemsList(LevelDocument &document, QWidget *parent)
    : QTreeWidget(parent), document_(document)
{
    setObjectName(QString::fromLatin1(kProblemsListName));
    setAccessibleName(QStringLiteral("Problems"));
    setHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Entry"), QStringLiteral("Field"),
                     QStringLiteral("Problem")});
    setRootIsDecorated(false);
    // The view takes one row's height for all rows instead of measuring each one, which holds
    // while every row is a single line in the same font.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Wide enough for "warning", "100" and "X Pos"; the sentence takes the rest.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Counted in digit widths so that the columns follow the font: a digit 7 pixels wide gives 70,
    // 42 and 56 pixels.
    header()->resizeSection(SeverityColumn, 10 * digit);
    header()->resizeSection(EntryColumn, 6 * digit);
    header()->resizeSection(FieldColumn, 8 * digit);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Items hold no link to their problem; the row number finds it in shown_. It is -1 for an
        // item that is not at the top level.
        const int row = indexOfTopLevelItem(item);
        if (row >= 0) {
            emit problemChosen(shown_[static_cast<std::size_t>(row)]);
        }
    });
    connect(&document_, &LevelDocument::problemsChanged, this, &ProblemsList::showProblems);
    // The signal tells only of later changes. With shown_ still empty, this call inserts a row for
    // every problem there is now.
    showProblems();
}

QString ProblemsList::rowText(int row) const
{
    // A row outside the list gives a null item, and so an empty text.
    const QTreeWidgetItem *item = topLevelItem(row);
    if (item == nullptr) {
        return {};
    }
    return item->text(SeverityColumn) + QStringLiteral(": ") + item->text(SentenceColumn);
}

// The rows that lie between the unchanged ones at the top and at the bottom are shown anew:
// those a keystroke or a moved marker changed, and the rows it added or took away.
void ProblemsList::showProblems()
{
    const std::vector<LevelProblem> &problems = document_.problems();
    const std::size_t both = std::min(shown_.size(), problems.size());
    std::size_t top = 0;
    while (top < both && shown_[top] == problems[top]) {
        ++top;
    }
    std::size_t bottom = 0;
    // Stopping at both - top keeps a row from counting at both ends. From A, A to A, top is 1 and
    // bottom must stay 0; a bottom of 1 would make newRows 1 - 1 - 1, which wraps around as an
    // unsigned number.
    while (bottom < both - top &&
           shown_[shown_.size() - 1 - bottom] == problems[problems.size() - 1 - bottom]) {
        ++bottom;
    }
    // From A, B, C, D to A, X, D, top and bottom are 1, oldRows is 2, newRows is 1 and kept is 1:
    // B's row is rewritten as X and C's row is removed.
    const std::size_t oldRows = shown_.size() - top - bottom;
    const std::size_t newRows = problems.size() - top - bottom;
    const std::size_t kept = std::min(oldRows, newRows);
    for (std::size_t i = top; i < top + kept; ++i) {
        showRow(*topLevelItem(static_cast<int>(i)), problems[i]);
    }
    if (newRows > kept) {
        // Collected first, so that the tree gets one insertion for the whole run rather than one
        // for each row.
        QList<QTreeWidgetItem *> added;
        for (std::size_t i = top + kept; i < top + newRows; ++i) {
            auto *item = new QTreeWidgetItem;
            showRow(*item, problems[i]);
            added.append(item);
        }
        insertTopLevelItems(static_cast<int>(top + kept), added);
    }
    // Each removal moves the rows below up by one, so the index stays the same. The tree gives up
    // the item it hands back, hence the delete. Since kept is the smaller count, a call either
    // inserts or removes rows, not both.
    for (std::size_t i = kept; i < oldRows; ++i) {
        delete takeTopLevelItem(static_cast<int>(top + kept));
    }
    // shown_ now takes the same change as the rows. The position is worked out anew for each use
    // because erase and insert invalidate iterators into shown_.
    const auto at = [top](auto &list) { return list.begin() + static_cast<std::ptrdiff_t>(top); };
    shown_.erase(at(shown_), at(shown_) + static_cast<std::ptrdiff_t>(oldRows));
    shown_.insert(at(shown_), at(problems), at(problems) + static_cast<std::ptrdiff_t>(newRows));
}

ProblemsPanel::ProblemsPanel(LevelDocument &document, QWidget *parent)
    : MapPanel(parent), document_(document)
{
    setObjectName(QString::fromLatin1(kProblemsPanelName));
    setAccessibleName(QStringLiteral("Problems"));
}

ProblemsList &ProblemsPanel::list()
{
    // Must come before the dereference: list_ is null until makeContents has run.
    ensureContents();
    return *list_;
}

void ProblemsPanel::makeContents()
{
    list_ = new ProblemsList(document_, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    placeContents(*list_);
    // Signal to signal, so others can connect to the panel before its list exists.
    connect(list_, &ProblemsList::problemChosen, this, &ProblemsPanel::problemChosen);
}

ProblemCount::ProblemCount(LevelDocument &document, QWidget *parent)
    : QLabel(parent), document_(document)
{
    setObjectName(QString::fromLatin1(kProblemCountName));
    setCursor(Qt::PointingHandCursor);
    connect(&document_, &LevelDocument::problemsChanged, this, &ProblemCount::showCount);
    showCount();
}

void ProblemCount::showCount()
{
    const std::size_t count = document_.problems().size();
    if (count == 0) {
        // Hidden, the label keeps its last count: a new text would have the status bar measure
        // it again for nothing.
        hide();
        return;
    }
    const QString text =
        count == 1 ? QStringLiteral("1 problem") : QStringLiteral("%1 problems").arg(count);
    // When the count goes 3, 0, 3, the hidden label still reads "3 problems" and only has to be
    // shown again.
    if (text != this->text()) {
        setText(text);
        setAccessibleName(text);
    }
    show();
}

void ProblemCount::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The label also gets the release of a press that has since left it; letting go outside, or
    // with another button, is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace grhw
