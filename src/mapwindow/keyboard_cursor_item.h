#pragma once

// The keyboard cursor on the map: a cross-hair at a point of the drawing area, where Enter
// places and the Menu key switches the palette. It keeps its size in pixels whatever the zoom
// and lies above every marker; it takes no mouse buttons.

#include <QGraphicsItem>

namespace grhw {

class KeyboardCursorItem : public QGraphicsItem
{
public:
    KeyboardCursorItem();

    // Half the cross-hair's extent in logical pixels, for keeping it whole in sight.
    static constexpr int kArm = 10;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace grhw
