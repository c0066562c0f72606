#pragma once

// Works the editor's real widgets as a person would, with real key and mouse events, and reads
// what the windows show back from the widgets themselves. Widgets are found by object name.
// Anything a person could not do raises ScriptError. The Tools window makes a field group's
// boxes only when the group is first shown; a group without boxes reads as hidden, with the
// texts the model holds, which are what its boxes would show.

#include "model/entry.h"

#include <QPointF>
#include <QString>

#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace grhw {

class Editor;
class MapView;
class MarkerItem;

namespace scenario {

class EditorDriver
{
public:
    explicit EditorDriver(Editor &editor);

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
    void dragMarker(int entry, double x, double y);
    // `steps` notches of the wheel over map position x, y, negative towards the person.
    void turnWheel(double x, double y, int steps, Qt::KeyboardModifiers modifiers);
    // The middle button dragged from the view's centre by dx, dy pixels.
    void pan(double dx, double dy);
    void hover(double x, double y);
    // The Map window's client area made width x height pixels.
    void resizeMap(int width, int height);

    // A key combination in Qt's portable text ("Ctrl+Z", "Delete") on the Tools window's focus
    // widget, the window made active first; shortcuts see it as they see a person's keys.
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
    // The clipboard's plain text set as another program sets it.
    void setClipboardText(const QString &text);

    // The lines of the `state` and the `history` command.
    std::vector<std::string> state() const;
    std::string historyLine() const;
    std::string viewLine() const;   // view ZOOM LEFT TOP RIGHT BOTTOM
    std::string statusLine() const; // status "TEXT"
    std::string selectionLine() const; // selection LIST
    std::string clipboardLine() const; // clipboard "TEXT"

private:
    QWidget *toolsWindow() const;
    MapView &mapView() const;
    QPointF shownPoint(double x, double y) const;
    const MarkerItem &shownMarker(int entry) const;
    QPointF markerCentreInView(const MarkerItem &marker);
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

    Editor &editor_;
};

} // namespace scenario
} // namespace grhw
