#pragma once

// The Tools window (Form2): the palette, the stacked field groups of all entries, the counter
// line with "<-- Prev" and "--> Next", and the File, Edit and Help menus. It keeps no level data:
// user input becomes an action of the level document, and the widgets follow the model through
// LevelObserver.
//
// It is a plain window with the menu bar above its client area: it has none of a main window's
// tool bars, docks or status bar, whose layout would only add code to every start. The client
// area keeps the layout's size and scrolls where the screen is too low for the window.
//
// A field group's five boxes are made when the group is first shown: until then nobody can see
// or type into them, and the model holds their texts. A level of 100 entries thus opens without
// making 500 boxes, most of which would never be shown. A group shown later takes the boxes of
// a group nobody sees, where there is one, rather than new ones.

#include "model/entry.h"
#include "model/level_observer.h"

#include <QDeadlineTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenuBar;
class QRadioButton;
class QScrollArea;
class QValidator;

namespace grhw {

class FieldBox;
class FileDialogPort;
class Level;
class LevelDocument;
class PalettePictures;
class RecentFiles;

class ToolsWindow : public QWidget, private LevelObserver
{
    Q_OBJECT

public:
    // close runs for File > Close and for the window's own close button; it says whether the
    // program ends (the user may keep it to save the level first). The pictures outlive the
    // window.
    ToolsWindow(LevelDocument &document, const PalettePictures &pictures, FileDialogPort &dialogs,
                RecentFiles &recentFiles, std::function<bool()> close);
    ~ToolsWindow() override;

    QMenuBar *menuBar() const { return menuBar_; }
    QWidget *clientArea() const { return client_; } // below the menu bar, the layout's form
    QAction *helpMenuAction() const { return helpMenu_; }
    // File > Close, before which other windows' file items come in.
    QAction *closeMenuItem() const { return closeItem_; }
    // Where the window with its frame (`frame` larger than the window) is taller than the
    // screen's free area `available`, it is made as tall as fits and its client area scrolls.
    void fitInto(const QRect &available, const QSize &frame);
    // Gives the box of `field` in entry `entry`'s group the keyboard focus with its whole text
    // selected, the window made active and scrolled to show the box; false, doing nothing,
    // where the group shows no box (it is hidden, or not there).
    bool focusField(int entry, Field field);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using FieldBoxes = std::array<FieldBox *, 5>; // indexed by fieldIndex()

    void buildPalette(QWidget *client, const PalettePictures &pictures);
    void buildFieldLabels(QWidget *client);
    void buildCounterLine(QWidget *client);
    void buildMenus(RecentFiles &recentFiles);
    void enterMenuBar(); // F10
    void setFocusOrder();
    void addPaletteOption(QWidget *client, ObjectType option, int index, int top);

    void createFieldBoxes(int entry);
    FieldBoxes makeFieldBoxes();
    std::optional<FieldBoxes> takeUnseenFieldBoxes(int entry);
    void giveFieldBoxes(int entry, const FieldBoxes &boxes);
    void placeInFocusOrder(int entry, const FieldBoxes &boxes);
    void showFieldTextOf(int entry, Field field);
    void showFieldGroupState(int entry);
    void showPalette();
    void showCounters();

    // LevelObserver
    void fieldGroupCreated(int entry) override;
    void fieldGroupDestroyed(int entry) override;
    void fieldGroupShownChanged(int entry) override;
    void fieldTextChanged(int entry, Field field) override;
    void counterChanged(Counter counter) override;
    void paletteChanged() override;

    LevelDocument &document_;
    Level &level_; // the document's, observed and shown
    FileDialogPort &dialogs_;
    std::function<bool()> close_;
    QMenuBar *menuBar_ = nullptr;
    QWidget *client_ = nullptr;
    QScrollArea *scrollArea_ = nullptr; // around the client area
    QAction *helpMenu_ = nullptr;
    QAction *closeItem_ = nullptr;
    QValidator *singleLine_ = nullptr; // shared by every field box
    QButtonGroup *options_ = nullptr;
    std::map<ObjectType, QRadioButton *> optionButtons_;
    std::map<int, FieldBoxes> fieldBoxes_;    // by entry number, for groups that have boxes
    std::vector<FieldBoxes> spareFieldBoxes_; // of destroyed groups, hidden and unnamed
    QLabel *currentEntry_ = nullptr;          // Obj
    QLabel *entryCount_ = nullptr;            // NumOFObj
    QWidget *nextButton_ = nullptr;
    QWidget *prevButton_ = nullptr;
    QDeadlineTimer menuBarOnActivation_{0}; // F10 came from another window: open on activation
};

} // namespace grhw
