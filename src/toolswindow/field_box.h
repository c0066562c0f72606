#pragma once

// A field group's text box. It edits its text as any line edit does, but has no undo of its own:
// Undo and Redo's keys reach the level's history (the Edit menu's shortcuts), and its context
// menu offers no second, separate undo. Delete edits the text here; it deletes the entry only
// where the keyboard focus is not in a field box.

#include <QLineEdit>

class QMenu;

namespace grhw {

class FieldBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit FieldBox(QWidget *parent);

    // The box's context menu: the line edit's own, without Undo and Redo.
    QMenu *createContextMenu();

    // Whether the box may show its text scrolled sideways. A line edit works out how far to
    // scroll a text wider than itself at each paint, from where its last paint left it, and
    // nothing resets that; so a box that last painted a long text would show another text
    // otherwise than a new box does.
    bool mayShowScrolledText() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString paintedText_; // as the last paint showed it
};

} // namespace grhw
