#include "primitive_pictures.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace grhw {
namespace {

// Looks kept: the boxes and buttons of the Tools window, each plain, focused, hovered, checked
// and disabled, with room to spare.
constexpr std::size_t kPicturesKept = 32;

// The option moved to the picture's origin: only its rectangle's place changes.
std::unique_ptr<QStyleOption> movedToOrigin(const QStyleOption &option)
{
    std::unique_ptr<QStyleOption> moved;
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(&option)) {
        moved = std::make_unique<QStyleOptionFrame>(*frame);
    } else if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(&option)) {
        moved = std::make_unique<QStyleOptionButton>(*button);
    } else {
        moved = std::make_unique<QStyleOption>(option);
    }
    moved->rect.moveTo(0, 0);
    return moved;
}

} // namespace

std::optional<int> wholePixelRatio(const QPainter &painter)
{
    const QTransform &world = painter.worldTransform();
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
    painter.drawImage(option.rect.topLeft(), pictureOf(style, option, look, widget));
    return true;
}

const QImage &PrimitivePictures::pictureOf(const QStyle &style, const QStyleOption &option,
                                           const Look &look, const QWidget *widget)
{
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        if (it->look == look) {
            std::rotate(pictures_.begin(), it, std::next(it));
            return pictures_.front().image;
        }
    }
    QImage image(look.size * look.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.pixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        style.drawPrimitive(look.element, movedToOrigin(option).get(), &painter, widget);
    }
    pictures_.push_front({look, std::move(image)});
    if (pictures_.size() > kPicturesKept) {
        pictures_.pop_back();
    }
    return pictures_.front().image;
}

} // namespace grhw
