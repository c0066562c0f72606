#include "mapwindow/keyboard_cursor_item.h"

#include "ui/widget_contract.h"

#include <QPainter>

#include <limits>

namespace grhw {
namespace {

// Dark lines on a light halo, so the cross-hair shows on the drawing area and on any picture.
const QColor kLineColour(0x10, 0x10, 0x10);
const QColor kHaloColour(0xFF, 0xFF, 0xFF);
constexpr int kGap = 2; // pixels left clear at the centre, so the point itself stays visible

} // namespace

KeyboardCursorItem::KeyboardCursorItem()
{
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(std::numeric_limits<double>::max());
    setVisible(false);
    setData(kKeyboardCursorDataKey, true);
}

QRectF KeyboardCursorItem::boundingRect() const
{
    return {-kArm - 1.5, -kArm - 1.5, 2 * kArm + 3.0, 2 * kArm + 3.0};
}

void KeyboardCursorItem::paint(QPainter *painter, const QStyleOptionGraphicsItem * /*option*/,
                               QWidget * /*widget*/)
{
    // The view does not save the painter's state for its items.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const auto arms = [painter](const QColor &colour, int width) {
        QPen pen(colour, width);
        pen.setCapStyle(Qt::SquareCap);
        painter->setPen(pen);
        painter->drawLine(QPointF(-kArm, 0), QPointF(-kGap, 0));
        painter->drawLine(QPointF(kGap, 0), QPointF(kArm, 0));
        painter->drawLine(QPointF(0, -kArm), QPointF(0, -kGap));
        painter->drawLine(QPointF(0, kGap), QPointF(0, kArm));
    };
    arms(kHaloColour, 3);
    arms(kLineColour, 1);
    painter->restore();
}

} // namespace grhw
