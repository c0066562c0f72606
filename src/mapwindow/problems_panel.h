#pragma once

// The Problems panel, one of the panels below the map, with its list, and the status bar's
// count of the problems. Both show the document's problems as they stand after each action
// (errors first, then warnings, each in entry order) and follow problemsChanged whether shown or
// not. The list changes only the rows that differ from what it shows, so a keystroke on a level
// full of problems touches the rows of the one entry it changed. The panel makes its list when
// it is first shown or asked for (MapPanel).

#include "mapwindow/map_panel.h"

#include "levels/level_problems.h"

#include <QLabel>
#include <QTreeWidget>

#include <string_view>
#include <vector>

namespace grhw {

class LevelDocument;

// `text` as a row shows it: every character that does not show as itself in a box (control,
// bidirectional and invisible format characters) written as an escape, "\x1B" for a C0 control
// and DEL, "\u202E" for the others, as printable() writes them for `grhw-level check`, so the
// row shows what the text really holds.
QString shownProblemText(std::string_view text);

class ProblemsList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ProblemsList(LevelDocument &document, QWidget *parent = nullptr);

    // Row `row` (0 the top) as it reads, its severity and its sentence:
    // `error: entry 2, X Pos: "12000": Coordinates ...`; the entry and field columns say again
    // what the sentence says.
    QString rowText(int row) const;

signals:
    // A row double-clicked, or Enter pressed on it.
    void problemChosen(const grhw::LevelProblem &problem);

private:
    void showProblems();

    LevelDocument &document_;
    std::vector<LevelProblem> shown_; // the rows' problems, top to bottom
};

class ProblemsPanel : public MapPanel
{
    Q_OBJECT

public:
    explicit ProblemsPanel(LevelDocument &document, QWidget *parent = nullptr);

    // The list, made now if it was not yet, showing the problems as they stand.
    ProblemsList &list();

signals:
    // A row of the list double-clicked, or Enter pressed on it.
    void problemChosen(const grhw::LevelProblem &problem);

protected:
    void makeContents() override;

private:
    LevelDocument &document_;
    ProblemsList *list_ = nullptr;
};

// "1 problem", "3 problems"; hidden while there is none. A click on it is `clicked`.
class ProblemCount : public QLabel
{
    Q_OBJECT

public:
    explicit ProblemCount(LevelDocument &document, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showCount();

    LevelDocument &document_;
};

} // namespace grhw
