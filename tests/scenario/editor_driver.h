#pragma once

// Works the editor's real widgets as a person would, with real key and mouse events, and reads
// what the windows show back from the widgets themselves, through the widget contract alone
// (ui/widget_contract.h) and what Qt's own widget classes offer: widgets are found by object
// name, never by the windows' classes.
// Anything a person could not do raises ScriptError. The Tools window makes a field group's
// boxes only when the group is first shown; a group without boxes reads as hidden, with the
// texts the model holds, which are what its boxes would show.

#include "model/entry.h"

#include <QPointF>
#include <QString>

#include <string>
#include <vector>

class QGraphicsItem;
class QGraphicsView;
class QLineEdit;
class QListView;
class QTreeWidget;
class QWidget;

namespace grhw {

class LevelDocument;

namespace scenario {

class EditorDriver
{
public:
    // The editor's windows are found by their object names; what the level holds is read from
    // the document, through its public operations.
    explicit EditorDriver(LevelDocument &document);

    // Positions are map units (twips), turned into the view's pixels through the view's own
    // transform. A position the view does not show is a script error.

    // A press and release at map position x, y, on the view, the keys `modifiers` held: a
    // marker there takes it, the map otherwise.
    void clickMap(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The centre of marker `entry`, scrolled into view first.
    void clickMarker(int entry, Qt::KeyboardModifiers modifiers);
    // The left button pressed at map position x1, y1, where no marker may take it, moved in steps
    // to x2, y2 and released there.
    void drawBox(double x1, double y1, double x2, double y2, Qt::KeyboardModifiers modifiers);
    // Presses the left button at the centre of marker `entry` (scrolled into view first), moves
    // the pointer in steps to where the marker's top-left corner stands at map position x, y,
    // keeping the pointer's offset inside the marker, and releases it there.
    // `modifiers` are held during the whole drag.
    void dragMarker(int entry, double x, double y,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // `steps` notches of the wheel over map position x, y, negative towards the person.
    void turnWheel(double x, double y, int steps, Qt::KeyboardModifiers modifiers);
    // The middle button dragged from the view's centre by dx, dy pixels.
    void pan(double dx, double dy);
    void hover(double x, double y);
    // The Map window's client area made width x height pixels.
    void resizeMap(int width, int height);

    // A key combination in Qt's portable text ("Ctrl+Z", "Alt+F", "F10") on the Tools window's
    // focus widget, the window made active first, or on the open menu while one is open; it
    // takes the path of a person's keys, through the shortcuts and the menus' access keys.
    void pressKeys(const QString &sequence);
    // The same on the Map window's view, the window made active and the view focused first.
    void pressMapKeys(const QString &sequence);

    void type(Field field, int entry, const QString &text);
    void replace(Field field, int entry, const QString &text);
    void clear(Field field, int entry);
    void backspace(Field field, int entry, int count);
    void paste(Field field, int entry, const QString &text);

    void clickOption(const QString &name); // Player, Gunner or Bunker
    void clickPicture(int number);         // 1 to 3
    void clickButton(const QString &name); // Next or Prev
    void clickMenu(const QString &name);   // the menu item's object name
    void clickRecentFile(int number);      // item `number` of File > Open Recent, 1 the newest
    // A click on row `row` (1 the top) of the History panel, scrolled into view first.
    void clickHistoryRow(int row);
    // A button of the Levels panel, by object name; a script error while the panel is hidden or
    // the button disabled.
    void clickLevelsButton(const QString &name);

    // Row `row` (from 1) of the Levels panel clicked, or double-clicked; a script error while
    // the panel is hidden.
    void clickLevelRow(int row);
    void doubleClickLevelRow(int row);
    // The lines of the `levels` command, once every row's counts are known.
    std::vector<std::string> levelLines();
    // The clipboard's plain text set as another program sets it.
    void setClipboardText(const QString &text);

    // The lines of the `state` and the `history` command.
    std::vector<std::string> state() const;
    std::string historyLine() const;
    std::string viewLine() const;   // view ZOOM LEFT TOP RIGHT BOTTOM
    std::string statusLine() const; // status "TEXT"
    std::string cursorLine() const; // cursor X Y, or cursor none when it is not shown
    // The lines of `historylist`: step "LABEL"[ <-][ (redo)].
    std::vector<std::string> historyListLines() const;

    // The Problems list's rows, top to bottom, or `problems none`; whether shown or not.
    std::vector<std::string> problemLines() const;
    // Double-clicks row `row` (1 the top) of the shown Problems list.
    void chooseProblem(int row);
    std::string selectionLine() const; // selection LIST
    std::string clipboardLine() const; // clipboard "TEXT"
    std::string titlesLine() const;    // titles "TOOLS" "MAP"

private:
    QWidget *toolsWindow() const;
    QWidget *mapWindow() const;
    QWidget &levelsPanel() const;
    QTreeWidget &levelList() const;
    QTreeWidget &problemsList() const;
    QListView &historyList() const;
    QWidget *shownLevelsPanel() const;
    QPoint levelRowCentre(int row) const;
    QGraphicsView &mapView() const;
    QPointF shownPoint(double x, double y) const;
    const QGraphicsItem &shownMarker(int entry) const;
    QPointF markerCentreInView(const QGraphicsItem &marker);
    void activate(QWidget *window);
    QLineEdit *focusedField(Field field, int entry);
    void typeText(QLineEdit *box, const QString &text);

    std::string counterLine() const;
    std::string paletteLine() const;
    std::vector<int> fieldGroupNumbers() const;
    QLineEdit *fieldBox(Field field, int entry) const;
    std::string shownLine() const;
    std::vector<std::string> entryLines() const;
    std::vector<std::string> markerLines() const;

    LevelDocument &document_;
};

} // namespace scenario
} // namespace grhw
