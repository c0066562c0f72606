#pragma once

// The Map window (Form1): a view of the map (the drawing area and one marker per placed entry)
// at a zoom, with a status line below, which also says while unsaved work is not being kept
// safe. Mouse releases on the map and clicks on markers go to the placement logic of the model, a
// dragged marker's drop to the model's drop, selection rectangles and the selection keys to the
// document's selection, each as an action of the level document; the markers follow the model
// through LevelObserver, their selected look the document's selection.

#include "model/entry_selection.h"
#include "model/level_observer.h"

#include <QPointF>

#include <QWidget>

#include <functional>

class QLabel;
class QSplitter;
class QStatusBar;

namespace grhw {

class Level;
class LevelDocument;
class MapView;
class PalettePictures;

class MapWindow : public QWidget, private LevelObserver, private SelectionObserver
{
    Q_OBJECT

public:
    // close runs when the user closes the window; it says whether the program ends. The
    // pictures outlive the window.
    MapWindow(LevelDocument &document, const PalettePictures &pictures,
              std::function<bool()> close);
    ~MapWindow() override;

    MapView &view() const { return *view_; }
    QStatusBar *statusBar() const { return statusBar_; }

    // The panels below the map (Problems, Levels, History), side by side, each hidden until
    // shown; the row they stand in shows while any of them does, and the map above it shrinks.
    void addPanel(QWidget *panel);
    // Shows a hidden panel and gives it the keyboard focus, or hides a shown one.
    void togglePanel(QWidget *panel);
    void setPanelShown(QWidget *panel, bool shown);
    // The status line's text: the pointer's map position and the zoom.
    QString statusText() const;

    // Sizes the window for a frame whose top-left corner stands at `corner`, the frame being
    // `frame` wider and taller than the window: at 100 % when the whole drawing area then fits
    // inside `available` (the screen's free area), else as large as `available` allows, with
    // the map fitted to the view.
    void fitInto(const QRect &available, const QPoint &corner, const QSize &frame);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void mapReleased(Qt::MouseButton button, QPointF position);
    void markerClicked(int entry, Qt::KeyboardModifiers modifiers);
    void markerDragStarted(int entry);
    void markerDropped(int entry, float left, float top);
    void stepEntry(bool forward);
    void boxSelected(const QRectF &area, Qt::KeyboardModifiers modifiers);
    void selectionNudged(const QPointF &offset);
    void showSelectionOf(int entry);
    void showMarkerOf(int entry);
    QString markerName(int entry) const;
    void showCurrentEntry();
    void showStatus();
    void showRecoveryTrouble();

    // LevelObserver
    void fieldTextChanged(int entry, Field field) override;
    void markerCreated(int entry) override;
    void markerDestroyed(int entry) override;
    void markerChanged(int entry) override;
    void counterChanged(Counter counter) override;
    void entryIdChanged(int entry) override;
    // SelectionObserver
    void selectionChanged() override;

    LevelDocument &document_;
    Level &level_; // the document's, observed and shown
    std::function<bool()> close_;
    MapView *view_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *recoveryTrouble_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    QSplitter *panels_ = nullptr;
};

} // namespace grhw
