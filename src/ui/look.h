#pragma once

// What both windows share of their look: the three palette pictures, shown on the Tools window
// and by the markers on the map, the program icon, the frame without a maximize button, and the
// font that stands in for the layout's "MS Sans Serif".

#include "model/entry.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

#include <array>

namespace grhw {

// The three palette pictures, each loaded once (loading one from the resources costs far more
// than showing it) and shared by every picture and marker that shows it.
class PalettePictures
{
public:
    PalettePictures();

    const QPixmap &picture(ObjectType type) const; // a null pixmap for ObjectType::None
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

// The Map window's drawing area in whole twips, as the model sizes it.
inline constexpr int kMapAreaWidthTwips = static_cast<int>(kMapAreaWidth);
inline constexpr int kMapAreaHeightTwips = static_cast<int>(kMapAreaHeight);
QIcon programIcon();
// What the editor sets on the application before it builds a window: the program icon, which
// every window takes (the message boxes and file dialogs too), and the desktop's style as
// EditorStyle.
void setUpApplicationLook();
Qt::WindowFlags frameWithoutMaximizeButton(); // title, system menu, minimize and close
QFont layoutFont(double pointSize);

} // namespace grhw
