/*
 * Loads the object types' pictures and serves them in three looks: plain, tinted for selection,
 * and tinted with an outline. The arrays are indexed by the type's number. The two selected looks
 * are built on first request, each from the look before it, and kept for later calls.
 */
#include "render/palette_pictures.h"

#include "render/marker_drawing.h"
#include "render/picture_resource.h"

#include <QPainter>

namespace grhw {

PaletteImages loadPaletteImages()
{
    // The position in the list below is the index: Player is 1, so its picture stands second,
    // after an empty image at 0.
    static_assert(static_cast<int>(ObjectType::Player) == 1 &&
                  static_cast<int>(ObjectType::Gunner) == 2 &&
                  static_cast<int>(ObjectType::Bunker) == 3);
    return {QImage(), readPictureResource(":/grhw/player.bmp", "bmp"),
            readPictureResource(":/grhw/gunner.bmp", "bmp"),
            readPictureResource(":/grhw/bunker.bmp", "bmp")};
}

PalettePictures::PalettePictures()
{
    const PaletteImages images = loadPaletteImages();
    for (std::size_t type = 0; type < images.size(); ++type) {
        pictures_[type] = QPixmap::fromImage(images[type]);
    }
}

const QPixmap &PalettePictures::picture(ObjectType type) const
{
    return pictures_[static_cast<std::size_t>(type)];
}

PaletteImages PalettePictures::images() const
{
    PaletteImages images;
    for (std::size_t type = 0; type < pictures_.size(); ++type) {
        images[type] = pictures_[type].toImage();
    }
    return images;
}

const QPixmap &PalettePictures::selectedPicture(ObjectType type) const
{
    const QPixmap &plain = picture(type);
    QPixmap &selected = selectedPictures_[static_cast<std::size_t>(type)];
    if (selected.isNull() && !plain.isNull()) {
        // The copy gets pixels of its own once painting starts, so the plain picture stays
        // untinted.
        selected = plain;
        QPainter painter(&selected);
        painter.fillRect(selected.rect(), kSelectionTint);
    }
    return selected;
}

const QPixmap &PalettePictures::outlinedSelectedPicture(ObjectType type) const
{
    QPixmap &outlined = outlinedSelectedPictures_[static_cast<std::size_t>(type)];
    if (outlined.isNull() && !picture(type).isNull()) {
        outlined = selectedPicture(type);
        QPainter painter(&outlined);
        // The band lies inside the picture: one of 10 by 10 gets 36 border pixels, two rows of 10
        // and two sides of 8.
        fillBand(painter, outlined.rect(), 1, kSelectionOutline);
    }
    return outlined;
}

} // namespace grhw
