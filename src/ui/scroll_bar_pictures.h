#pragma once

// A style's scroll bars drawn from pictures of them. Fusion edges a scroll bar and its slider with
// translucent one-pixel lines; Qt 6.4's raster engine blends such a line pixel by pixel and, past
// 96 pixels, hands the pixels to its thread pool in pieces, so one repaint of a long bar costs
// half a millisecond or more on one core (two on fifteen), nearly all of it spent waking threads.
// A bar whose slider has only moved looks like the bar without its slider with the slider's band
// laid over it where the slider now stands, so each look is drawn by the style once: the bar
// without the slider, and the whole bar, from which the band is taken. Next to an arrow the style
// draws the arrow's edge over the slider; there the bar is kept whole for each place the slider
// takes (the ends, mostly).

#include <QImage>
#include <QRect>
#include <QStyle>

#include "ui/recent_pictures.h"

#include <cstdint>

class QPainter;
class QStyleOptionSlider;
class QWidget;

namespace grhw {

class ScrollBarPictures
{
public:
    // Draws the bar as `style` draws it, true; false when the painter or the bar is one the
    // pictures cannot stand in for (then the style must draw it).
    bool draw(const QStyle &style, const QStyleOptionSlider &option, QPainter &painter,
              const QWidget *widget);

private:
    // Everything the style's drawing depends on except where the slider stands.
    struct Look
    {
        Qt::Orientation orientation;
        QSize size;
        QSize slider;
        int state;
        int activeSubControls;
        int subControls;
        int minimum;
        int maximum;
        int pageStep;
        bool atMinimum;
        bool atMaximum;
        bool upsideDown;
        Qt::LayoutDirection direction;
        std::int64_t palette;
        int colourGroup;
        int pixelRatio;
        bool nextToArrow;
        int sliderPosition; // only for a slider next to an arrow; 0 otherwise
        bool operator==(const Look &) const = default;
    };
    struct Pictures
    {
        QImage withoutSlider; // none for a slider next to an arrow: `whole` is the bar then
        QImage whole;         // with the slider at `slider`
        QRect slider;         // in the bar's coordinates
        bool usable;          // the bar covers every pixel: laying pictures over is drawing it
    };

    const Pictures &picturesOf(const QStyle &style, const QStyleOptionSlider &option,
                               const Look &look, const QWidget *widget);

    // Looks kept: the bars of a window, each plain, under the pointer and pressed.
    static constexpr std::size_t kPicturesKept = 12;
    RecentPictures<Look, Pictures> pictures_{kPicturesKept};
};

} // namespace grhw
