#pragma once

// The three palette pictures, shown on the Tools window, by the markers on the map and in the
// levels' pictures, and a selected marker's look.

#include "model/entry.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <array>

namespace grhw {

// The palette pictures as images, indexed by ObjectType (a null image for ObjectType::None):
// unlike a pixmap, an image may be drawn outside the program's main thread, and without a
// QGuiApplication.
using PaletteImages = std::array<QImage, 4>;

// Read from the program's resources, each time it is called.
PaletteImages loadPaletteImages();

// The three palette pictures, each loaded once (loading one from the resources costs far more
// than showing it) and shared by every picture and marker that shows it. Needs a
// QGuiApplication.
class PalettePictures
{
public:
    PalettePictures();

    const QPixmap &picture(ObjectType type) const; // a null pixmap for ObjectType::None
    // The same pictures as images, for drawing on other threads.
    PaletteImages images() const;
    // The picture tinted as a selected marker shows it, made at its first use: drawing one
    // picture costs far less than blending a tint over each selected marker at every paint.
    const QPixmap &selectedPicture(ObjectType type) const;
    // The tinted picture with the selection's outline, one pixel wide, on its edge: a selected
    // marker as it is drawn one picture pixel to a device pixel, in one picture as any other
    // marker is. Made at its first use.
    const QPixmap &outlinedSelectedPicture(ObjectType type) const;

private:
    std::array<QPixmap, 4> pictures_; // indexed by ObjectType
    mutable std::array<QPixmap, 4> selectedPictures_;
    mutable std::array<QPixmap, 4> outlinedSelectedPictures_;
};

// A selected marker's look: its picture tinted, with an outline on its edge; an orange of its
// own, unlike the current entry's blue frame.
inline const QColor kSelectionTint(0xFF, 0x80, 0x00, 0x50);
inline const QColor kSelectionOutline(0xFF, 0x80, 0x00);

} // namespace grhw
