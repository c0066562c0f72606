#pragma once

// Parts of widgets that a style draws alike whenever their options are alike, drawn by the style
// once into a picture and laid down from it after. Fusion draws a line edit's frame and a radio
// button's indicator as antialiased curves and lines, a tenth to a fifth of a millisecond for
// each box whose text changes: opening a level repaints five of them. The picture is the style's
// own drawing over a clear background; laid over the widget's background it gives the same
// colours, to within the rounding of the blend.

#include <QImage>
#include <QSize>
#include <QStyle>

#include "ui/recent_pictures.h"

#include <cstdint>
#include <optional>

class QMetaObject;
class QPainter;
class QStyleOption;
class QWidget;

namespace grhw {

// The painter draws onto whole device pixels, as a style draws onto a widget: no transform but a
// move by whole pixels, full opacity, source-over, a device of a whole pixel ratio. The ratio;
// nothing when pictures cannot stand in for the style's drawing.
std::optional<int> wholePixelRatio(const QPainter &painter);

class PrimitivePictures
{
public:
    // Whether `element` is one drawn from pictures.
    static bool drawsFromPictures(QStyle::PrimitiveElement element);
    // Draws `element` as `style` draws it, true; false when the painter or the option is one the
    // pictures cannot stand in for (then the style must draw it).
    bool draw(const QStyle &style, QStyle::PrimitiveElement element, const QStyleOption &option,
              QPainter &painter, const QWidget *widget);

private:
    // Everything the style's drawing depends on: the option, and what holds the widget (Fusion
    // leaves a line edit's panel to the spin box around it).
    struct Look
    {
        QStyle::PrimitiveElement element;
        QSize size;
        int state;
        Qt::LayoutDirection direction;
        std::int64_t palette;
        int colourGroup;
        int lineWidth;
        int midLineWidth;
        int frameFeatures;
        const QMetaObject *widgetClass;
        const QMetaObject *holderClass;
        int pixelRatio;
        bool operator==(const Look &) const = default;
    };
    const QImage &pictureOf(const QStyle &style, const QStyleOption &option, const Look &look,
                            const QWidget *widget);

    // Looks kept: the boxes and buttons of the Tools window, each plain, focused, hovered,
    // checked and disabled, with room to spare.
    static constexpr std::size_t kPicturesKept = 32;
    RecentPictures<Look, QImage> pictures_{kPicturesKept};
};

} // namespace grhw
