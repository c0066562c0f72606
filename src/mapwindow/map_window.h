#pragma once

// The Map window (Form1): a fixed-size drawing area, the map, showing one marker per placed
// entry. Mouse releases on the map and clicks on markers go to the placement logic of the
// model, a dragged marker's drop to the model's drop, each as an action of the level document;
// the markers follow the model through LevelObserver.

#include "model/level_observer.h"

#include <QWidget>

#include <functional>
#include <map>

namespace grhw {

class Level;
class LevelDocument;
class MarkerWidget;
class PalettePictures;

// The drawing area: reports each button release with its position in pixels.
class MapArea : public QWidget
{
    Q_OBJECT

public:
    explicit MapArea(QWidget *parent);

signals:
    void released(Qt::MouseButton button, QPointF position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class MapWindow : public QWidget, private LevelObserver
{
    Q_OBJECT

public:
    // close runs when the user closes the window; it says whether the program ends. The
    // pictures outlive the window.
    MapWindow(LevelDocument &document, const PalettePictures &pictures,
              std::function<bool()> close);
    ~MapWindow() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void mapReleased(Qt::MouseButton button, QPointF position);
    void markerClicked(int entry);
    void markerDragStarted(int entry);
    void markerDropped(int entry, float left, float top);
    void showMarkerOf(int entry);
    void stackByNumber(MarkerWidget *marker);

    // LevelObserver
    void markerCreated(int entry) override;
    void markerDestroyed(int entry) override;
    void markerChanged(int entry) override;

    LevelDocument &document_;
    Level &level_; // the document's, observed and shown
    const PalettePictures &pictures_;
    std::function<bool()> close_;
    MapArea *mapArea_ = nullptr;
    std::map<int, MarkerWidget *> markers_; // by entry number; 0 is the template marker
};

} // namespace grhw
