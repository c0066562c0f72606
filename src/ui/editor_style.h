#pragma once

// The desktop's widget style as the editor's windows use it: everything is the desktop style's
// own, except that the icons of a tool or menu bar's overflow button are read only once the
// button is painted. Building a QMenuBar asks the style for that icon at once; reading it means
// asking every installed image plugin whether it reads the file, so each plugin is loaded at
// start-up for a button that shows only when the menus do not fit on the bar. Fusion's scroll
// bars are drawn from pictures of them (scroll_bar_pictures.h), pixel for pixel as Fusion draws
// them, and its line edits' panels and radio buttons' indicators from pictures of those
// (primitive_pictures.h).

#include "ui/primitive_pictures.h"
#include "ui/scroll_bar_pictures.h"

#include <QProxyStyle>

namespace grhw {

class EditorStyle : public QProxyStyle
{
public:
    // Takes `base` over (the application's style as it stands, say) and draws with it.
    explicit EditorStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    bool baseIsFusion() const;

    mutable ScrollBarPictures scrollBars_; // drawing keeps them
    mutable PrimitivePictures primitives_;
};

} // namespace grhw
