#include "render/marker_drawing.h"

#include "render/twips.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace grhw {
namespace {

// A typed coordinate may read anything; far-off values are held where pixels stay valid.
int devicePixel(double value)
{
    constexpr double limit = 1.0e6;
    return static_cast<int>(std::lround(std::clamp(value, -limit, limit)));
}

bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-9;
}

} // namespace

QRect markerDevicePixels(const QTransform &toDevice, const QRectF &place)
{
    const QPointF corner = toDevice.map(place.topLeft());
    return {devicePixel(corner.x()), devicePixel(corner.y()),
            devicePixel(place.width() * toDevice.m11()),
            devicePixel(place.height() * toDevice.m22())};
}

// The combined transform runs through world, view and the high-DPI scale to device pixels; only
// a redirection (a widget painted into its window's backing store) follows, by whole pixels.
QTransform paintDeviceTransform(const QPainter &painter)
{
    return painter.combinedTransform();
}

void paintInDevicePixels(QPainter &painter)
{
    painter.setWorldTransform(painter.combinedTransform().inverted() * painter.worldTransform());
}

void fillBand(QPainter &painter, const QRect &rect, int width, const QColor &colour)
{
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - width, rect.width(), width), colour);
    painter.fillRect(QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width),
                     colour);
    painter.fillRect(
        QRect(rect.right() + 1 - width, rect.top() + width, width, rect.height() - 2 * width),
        colour);
}

namespace {

void drawPicture(QPainter &painter, const QPoint &at, const QPixmap &picture, const QRect &source)
{
    painter.drawPixmap(at, picture, source);
}
void drawPicture(QPainter &painter, const QRectF &target, const QPixmap &picture,
                 const QRectF &source)
{
    painter.drawPixmap(target, picture, source);
}
void drawPicture(QPainter &painter, const QPoint &at, const QImage &picture, const QRect &source)
{
    painter.drawImage(at, picture, source);
}
void drawPicture(QPainter &painter, const QRectF &target, const QImage &picture,
                 const QRectF &source)
{
    painter.drawImage(target, picture, source);
}

template <typename Picture>
void drawMarkerPicture(QPainter &painter, const QRectF &place, const Picture &picture)
{
    if (picture.isNull()) {
        return;
    }
    const QTransform toDevice = paintDeviceTransform(painter);
    const QRect target = markerDevicePixels(toDevice, place);
    // Device pixels to one picture pixel.
    const double scale = toDevice.m11() * kTwipsPerPixel;
    if (target.isEmpty() || scale <= 0) {
        return;
    }
    const QRectF source(0, 0, std::min<double>(picture.width(), target.width() / scale),
                        std::min<double>(picture.height(), target.height() / scale));
    // Drawn in device pixels, where the corner was rounded. Only the transform and the one hint
    // change, and they are set back: saving and restoring the painter's whole state costs more
    // than drawing a marker does.
    const QTransform world = painter.worldTransform();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    paintInDevicePixels(painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !isWhole(scale));
    if (isWhole(scale) && scale == 1.0) {
        drawPicture(painter, target.topLeft(), picture, source.toRect());
    } else {
        drawPicture(painter, QRectF(target.topLeft(), source.size() * scale), picture, source);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.setWorldTransform(world);
}

} // namespace

void drawMarker(QPainter &painter, const QRectF &place, const QPixmap &picture)
{
    drawMarkerPicture(painter, place, picture);
}

void drawMarker(QPainter &painter, const QRectF &place, const QImage &picture)
{
    drawMarkerPicture(painter, place, picture);
}

} // namespace grhw
