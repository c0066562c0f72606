#pragma once

// One marker of the map (an element of Object) as an item of the map's scene: the picture of its
// entry at its place, in map units. It keeps the model's values as the model holds them; a drag
// moves the item alone, the model learning the new place only at the drop.

#include "model/entry.h"

#include <QGraphicsItem>

namespace grhw {

class PalettePictures;

class MarkerItem : public QGraphicsItem
{
public:
    // The pictures outlive the item.
    MarkerItem(int entry, const PalettePictures &pictures);

    int entry() const { return entry_; }
    const Marker &marker() const { return marker_; }
    // Shows the marker as the model holds it, at its place.
    void showMarker(const Marker &marker);
    // Where a drag has taken it: its top-left corner in map units.
    void showDraggedTo(const QPointF &corner) { setPos(corner); }
    // The current entry's marker carries a thin frame.
    void setHighlighted(bool highlighted);
    // A selected marker is tinted, with an outline on its edge, inside the current entry's frame.
    void setInSelection(bool inSelection);
    bool isInSelection() const { return inSelection_; }
    // Its name (the tooltip) no longer says what the entry holds and is to be made again when
    // next asked for; a new item has none yet.
    bool isNameOutdated() const { return nameOutdated_; }
    void setNameOutdated(bool outdated) { nameOutdated_ = outdated; }

    // The marker's own rectangle, in item coordinates; the frame lies around it.
    QRectF markerRect() const { return {0, 0, marker_.width, marker_.height}; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    int entry_;
    const PalettePictures &pictures_;
    Marker marker_;
    bool highlighted_ = false;
    bool inSelection_ = false;
    bool nameOutdated_ = true;
};

} // namespace grhw
