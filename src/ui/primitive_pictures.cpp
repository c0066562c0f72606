/*
 * Lays a style's primitive down from a cached image when the painter and the option allow it.
 * PrimitivePictures::draw checks the painter through wholePixelRatio, packs the option and the
 * widget's classes into a Look, and asks pictureOf for the image, which the style renders only
 * when no kept Look is equal. A false return means nothing has been painted, so the caller can
 * still let the style draw.
 */
#include "ui/primitive_pictures.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace grhw {
namespace {

// Draws `element` with a copy of `option` moved to the picture's origin: only its rectangle's
// place changes. The copy keeps the option's own type (the style reads a frame's line width, say).
template <typename Option>
void drawAtOrigin(const QStyle &style, QStyle::PrimitiveElement element, const Option &option,
                  QPainter &painter, const QWidget *widget)
{
    Option moved = option;
    moved.rect.moveTo(0, 0);
    style.drawPrimitive(element, &moved, &painter, widget);
}

void drawAtOrigin(const QStyle &style, QStyle::PrimitiveElement element, const QStyleOption &option,
                  QPainter &painter, const QWidget *widget)
{
    // Copying through the base reference would slice off the derived option's fields, so the real
    // type is found first and the template copies that.
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(&option)) {
        drawAtOrigin(style, element, *frame, painter, widget);
    } else if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(&option)) {
        drawAtOrigin(style, element, *button, painter, widget);
    } else {
        // The template argument is spelled out because a plain call would choose this very
        // overload and recurse without end.
        drawAtOrigin<QStyleOption>(style, element, option, painter, widget);
    }
}

} // namespace

std::optional<int> wholePixelRatio(const QPainter &painter)
{
    const QTransform &world = painter.worldTransform();
    // A move by 10.5 differs from its rounded value and is refused: the picture's pixels would
    // fall between device pixels.
    if (painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        world.type() > QTransform::TxTranslate || world.dx() != std::round(world.dx()) ||
        world.dy() != std::round(world.dy()) || painter.device() == nullptr) {
        return std::nullopt;
    }
    const double ratio = painter.device()->devicePixelRatio();
    if (ratio < 1 || ratio != std::round(ratio)) {
        return std::nullopt;
    }
    return static_cast<int>(ratio);
}

bool PrimitivePictures::drawsFromPictures(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_PanelLineEdit || element == QStyle::PE_IndicatorRadioButton;
}

bool PrimitivePictures::draw(const QStyle &style, QStyle::PrimitiveElement element,
                             const QStyleOption &option, QPainter &painter, const QWidget *widget)
{
    const std::optional<int> ratio = wholePixelRatio(painter);
    if (!ratio || !drawsFromPictures(element) || option.rect.isEmpty()) {
        return false;
    }
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(&option);
    const QWidget *holder = widget != nullptr ? widget->parentWidget() : nullptr;
    const Look look{element,
                    option.rect.size(),
                    static_cast<int>(option.state),
                    option.direction,
                    option.palette.cacheKey(),
                    static_cast<int>(option.palette.currentColorGroup()),
                    frame != nullptr ? frame->lineWidth : -1,
                    frame != nullptr ? frame->midLineWidth : -1,
                    frame != nullptr ? static_cast<int>(frame->features) : -1,
                    widget != nullptr ? widget->metaObject() : nullptr,
                    holder != nullptr ? holder->metaObject() : nullptr,
                    *ratio};
    // The reference points into the cache and holds only until the cache is next searched or added
    // to, so it is used at once.
    painter.drawImage(option.rect.topLeft(), pictureOf(style, option, look, widget));
    return true;
}

const QImage &PrimitivePictures::pictureOf(const QStyle &style, const QStyleOption &option,
                                           const Look &look, const QWidget *widget)
{
    if (const QImage *kept = pictures_.find(look)) {
        return *kept;
    }
    // A 100 by 20 box at ratio 2 gets 200 by 40 pixels; with the device pixel ratio set, the style
    // still paints in units of 100 by 20.
    QImage image(look.size * look.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.pixelRatio);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is moved into the cache.
        QPainter painter(&image);
        drawAtOrigin(style, look.element, option, painter, widget);
    }
    return pictures_.add(look, std::move(image));
}

} // namespace grhw
