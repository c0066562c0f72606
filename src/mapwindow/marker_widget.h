#pragma once

// One marker of the map (an element of Object): the picture of its entry at its position. It
// keeps the model's values as the model holds them, readable as its properties (the keys in
// ui/widget_contract.h); its geometry is those values rounded to pixels.

#include "model/entry.h"

#include <QLabel>
#include <QPointF>

#include <optional>

namespace grhw {

class PalettePictures;

class MarkerWidget : public QLabel
{
    Q_OBJECT
    // Named as marker_property in ui/widget_contract.h says.
    Q_PROPERTY(QString pictureName READ pictureName)
    Q_PROPERTY(float leftTwips READ leftTwips)
    Q_PROPERTY(float topTwips READ topTwips)
    Q_PROPERTY(float widthTwips READ widthTwips)
    Q_PROPERTY(float heightTwips READ heightTwips)

public:
    // The pictures outlive the marker.
    MarkerWidget(int entry, const PalettePictures &pictures, QWidget *parent);

    int entry() const { return entry_; }
    // Applies only what differs from what the widget shows.
    void showMarker(const Marker &marker);

    QString pictureName() const;
    float leftTwips() const { return shown_.left; }
    float topTwips() const { return shown_.top; }
    float widthTwips() const { return shown_.width; }
    float heightTwips() const { return shown_.height; }

    // Ends a press or drag without a click or drop: the marker shows the model's position again.
    void cancelDrag();

signals:
    // A left click on the marker. Other buttons over it do nothing, and the map does not see them.
    void clicked(int entry);
    // The left button, pressed on the marker, has moved the desktop's drag distance: the marker
    // now follows the pointer.
    void dragStarted(int entry);
    // The button was released after a drag; left, top is the marker's new top-left corner in map
    // units, kept inside the drawing area.
    void dropped(int entry, float left, float top);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The marker's top-left corner, in map units, for the pointer at `pointer` (map pixels).
    QPointF draggedCorner(const QPointF &pointer) const;
    void followPointer(const QPointF &pointer);

    int entry_;
    const PalettePictures &pictures_;
    Marker shown_; // no picture until the first showMarker
    bool shownOnce_ = false;
    // The left button's press on the marker, in map pixels, and the point of the marker it
    // grabbed (map units from its top-left corner).
    std::optional<QPointF> pressedAt_;
    QPointF grabOffset_;
    bool dragging_ = false;
};

} // namespace grhw
