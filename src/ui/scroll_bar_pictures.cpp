/*
 * Paints a scroll bar from cached images, composing it from two layers where it can.
 * ScrollBarPictures::draw first rules out painters and bars that pictures cannot serve, then finds
 * where the slider stands and whether its band comes near an arrow. That choice goes into the Look
 * and decides what picturesOf renders: one whole bar for this exact position, or a bar without
 * slider plus one with the slider halfway, which serves the positions in between. A false return
 * comes before anything is painted, so the caller can still let the style draw.
 */
#include "ui/scroll_bar_pictures.h"

#include "ui/primitive_pictures.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <optional>

namespace grhw {
namespace {

// The pixels the style draws around the slider's rectangle, along the bar, and around an arrow's.
constexpr int kSliderEdge = 2;
constexpr int kArrowEdge = 4;

QRect subControlRect(const QStyle &style, const QStyleOptionSlider &option, QStyle::SubControl part,
                     const QWidget *widget)
{
    return style.subControlRect(QStyle::CC_ScrollBar, &option, part, widget);
}

// The slider with what the style draws around it, across the whole bar.
QRect sliderBand(const QStyleOptionSlider &option, const QRect &slider)
{
    // A horizontal slider at left 40 and 30 wide gives a band from 38, 34 wide: two pixels more at
    // each end, and the bar's full height.
    const QRect band = option.orientation == Qt::Horizontal
                           ? QRect(slider.left() - kSliderEdge, option.rect.top(),
                                   slider.width() + 2 * kSliderEdge, option.rect.height())
                           : QRect(option.rect.left(), slider.top() - kSliderEdge,
                                   option.rect.width(), slider.height() + 2 * kSliderEdge);
    // Near the bar's ends the widened band could reach outside the bar, where the picture has no
    // pixels.
    return band & option.rect;
}

bool clearOfArrows(const QStyle &style, const QStyleOptionSlider &option, const QRect &band,
                   const QWidget *widget)
{
    for (const QStyle::SubControl arrow :
         {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
        // The arrow's rectangle grows by its edge on all sides, so a band that touches only the
        // edge counts as touching the arrow.
        const QRect edged = subControlRect(style, option, arrow, widget)
                                .adjusted(-kArrowEdge, -kArrowEdge, kArrowEdge, kArrowEdge);
        if (band.intersects(edged)) {
            return false;
        }
    }
    return true;
}

QImage drawn(const QStyle &style, const QStyleOptionSlider &option, int ratio,
             const QWidget *widget)
{
    QImage image(option.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The option keeps its place in the widget, so the painter is moved instead: the bar's top
    // left corner lands on the image's origin.
    painter.translate(-option.rect.topLeft());
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, widget);
    return image;
}

bool opaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        // Reading the line as QRgb relies on the 32-bit format that drawn gives its images.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

// `rect`, in the bar's coordinates, as the picture's device pixels.
QRectF pixelsOf(const QRect &rect, const QStyleOptionSlider &option, int ratio)
{
    // With the bar at (10, 0) and ratio 2, a 34 by 16 rectangle at (38, 0) becomes 68 by 32 pixels
    // at (56, 0).
    return {QPointF(rect.topLeft() - option.rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio};
}

} // namespace

bool ScrollBarPictures::draw(const QStyle &style, const QStyleOptionSlider &option,
                             QPainter &painter, const QWidget *widget)
{
    const std::optional<int> ratio = wholePixelRatio(painter);
    if (!ratio || option.rect.isEmpty() || (option.subControls & QStyle::SC_ScrollBarSlider) == 0 ||
        style.styleHint(QStyle::SH_ScrollBar_Transient, &option, widget) != 0) {
        return false;
    }
    const QRect slider = subControlRect(style, option, QStyle::SC_ScrollBarSlider, widget);
    if (slider.isEmpty()) {
        return false;
    }
    const bool nextToArrow = !clearOfArrows(style, option, sliderBand(option, slider), widget);
    // The position itself is left at 0 for a slider clear of the arrows, so dragging it keeps
    // hitting the same entry; only standing at either end of the range makes a different look.
    const Look look{option.orientation,
                    option.rect.size(),
                    slider.size(),
                    static_cast<int>(option.state),
                    static_cast<int>(option.activeSubControls),
                    static_cast<int>(option.subControls),
                    option.minimum,
                    option.maximum,
                    option.pageStep,
                    option.sliderPosition == option.minimum,
                    option.sliderPosition == option.maximum,
                    option.upsideDown,
                    option.direction,
                    option.palette.cacheKey(),
                    static_cast<int>(option.palette.currentColorGroup()),
                    *ratio,
                    nextToArrow,
                    nextToArrow ? option.sliderPosition : 0};
    const Pictures &pictures = picturesOf(style, option, look, widget);
    // Unusable looks stay in the cache too, so a repeated request is turned down without rendering
    // the pictures again.
    if (!pictures.usable) {
        return false;
    }
    if (nextToArrow) {
        painter.drawImage(option.rect.topLeft(), pictures.whole);
        return true;
    }
    // The bar without its slider, and the slider's band moved from where the picture has it.
    painter.drawImage(option.rect.topLeft(), pictures.withoutSlider);
    const QRect from = sliderBand(option, pictures.slider);
    // If the picture has the slider at 100 and it now stands at 140, the band is laid down 40
    // pixels further along.
    const QRect to = from.translated(slider.topLeft() - pictures.slider.topLeft());
    painter.drawImage(to, pictures.whole, pixelsOf(from, option, *ratio));
    return true;
}

const ScrollBarPictures::Pictures &ScrollBarPictures::picturesOf(const QStyle &style,
                                                                 const QStyleOptionSlider &option,
                                                                 const Look &look,
                                                                 const QWidget *widget)
{
    if (const Pictures *kept = pictures_.find(look)) {
        return *kept;
    }
    if (look.nextToArrow) {
        QImage whole = drawn(style, option, look.pixelRatio, widget);
        const bool usable = opaque(whole);
        return pictures_.add(look, {QImage(), std::move(whole), QRect(), usable});
    }
    // The slider is taken from halfway along, where the band it needs touches no arrow.
    QStyleOptionSlider halfway = option;
    // Position and value are set together so that the style sees one place whichever it reads. A
    // range of 0 to 101 gives 50.
    halfway.sliderPosition = halfway.sliderValue =
        option.minimum + (option.maximum - option.minimum) / 2;
    QStyleOptionSlider withoutSlider = option;
    withoutSlider.subControls &= ~QStyle::SC_ScrollBarSlider;
    Pictures pictures{drawn(style, withoutSlider, look.pixelRatio, widget),
                      drawn(style, halfway, look.pixelRatio, widget),
                      subControlRect(style, halfway, QStyle::SC_ScrollBarSlider, widget), false};
    // The band can be reused only if the halfway slider has the size this look was asked for and
    // is itself clear of the arrows, which a short bar may not allow. The bar without slider must
    // be opaque because it is laid straight over what the widget already shows.
    pictures.usable = opaque(pictures.withoutSlider) && pictures.slider.size() == look.slider &&
                      clearOfArrows(style, halfway, sliderBand(halfway, pictures.slider), widget);
    return pictures_.add(look, std::move(pictures));
}

} // namespace grhw
