#pragma once

// How a marker looks, drawn alike by the Map window's view and by the level's render, so the two
// cannot differ: the drawing area's colour and the marker's picture at its place.

#include <QColor>
#include <QRect>
#include <QRectF>

class QImage;
class QPainter;
class QPixmap;
class QTransform;

namespace grhw {

// The drawing area where no marker is, and the view beyond the drawing area.
inline const QColor kMapBackground(0xEF, 0xEF, 0xEF);
inline const QColor kBeyondMapBackground(0xA8, 0xA8, 0xA8);

// `place`, in map units, as whole device pixels under `toDevice` (map units to device pixels):
// its top-left corner and its size each rounded, as a picture element stands at whole pixels.
QRect markerDevicePixels(const QTransform &toDevice, const QRectF &place);

// The painter's transform from its current coordinates to the device's pixels.
QTransform paintDeviceTransform(const QPainter &painter);
// Sets the painter's world transform so that its coordinates are the device's pixels.
void paintInDevicePixels(QPainter &painter);

// Fills a band `width` pixels wide along the inside of `rect`, in the painter's coordinates: a
// marker's outline and frame, drawn in device pixels.
void fillBand(QPainter &painter, const QRect &rect, int width, const QColor &colour);

// Draws `picture` from the top-left corner of `place` (map units, in the painter's coordinates),
// one picture pixel to kTwipsPerPixel map units, cut to the place's size. The place stands at
// whole device pixels; a picture scaled by a whole factor is drawn without smoothing, so its
// pixel art stays crisp, any other scale smoothed.
void drawMarker(QPainter &painter, const QRectF &place, const QPixmap &picture);
// The same from an image, which may be drawn outside the program's main thread.
void drawMarker(QPainter &painter, const QRectF &place, const QImage &picture);

} // namespace grhw
