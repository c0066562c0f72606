/*
 * Changes a base style in two ways and leaves the rest to QProxyStyle. The two tool bar extension
 * icons are handed out as engines that load the real icon on first use. Scroll bars and certain
 * primitives are drawn by scrollBars_ and primitives_ when the base is Fusion, and by the base
 * wherever those report false.
 */
#include "ui/editor_style.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <optional>

namespace grhw {

namespace {

// An icon of the base style, asked of it the first time the icon is drawn or measured.
class DeferredStyleIconEngine : public QIconEngine
{
public:
    DeferredStyleIconEngine(QStyle *style, QStyle::StandardPixmap icon,
                            Qt::LayoutDirection direction)
        : style_(style), icon_(icon), direction_(direction)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        styleIcon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return styleIcon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return styleIcon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return styleIcon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return styleIcon().availableSizes(mode, state);
    }
    // Only the real icon can answer this, so a mere null check loads it too.
    bool isNull() override { return styleIcon().isNull(); }
    QIconEngine *clone() const override
    {
        // An icon already loaded goes along with the copy; otherwise the copy loads its own when
        // first used.
        auto *copy = new DeferredStyleIconEngine(style_, icon_, direction_);
        copy->loaded_ = loaded_;
        return copy;
    }

private:
    const QIcon &styleIcon()
    {
        // An empty optional means "not asked yet". A null icon is stored as well, so the style is
        // asked at most once per engine.
        if (!loaded_) {
            QStyleOption option;
            option.direction = direction_;
            loaded_ = style_ ? style_->standardIcon(icon_, &option) : QIcon();
        }
        return *loaded_;
    }

    // An icon may outlive the style: the pointer then turns null, and an icon not yet loaded comes
    // out empty.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap icon_;
    Qt::LayoutDirection direction_;
    std::optional<QIcon> loaded_;
};

} // namespace

// The proxy takes ownership of the base.
EditorStyle::EditorStyle(QStyle *base) : QProxyStyle(base) {}

QIcon EditorStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    // The direction decides which way the arrows point; it is taken now, as the style takes it.
    const Qt::LayoutDirection direction =
        option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    // The engine gets the base style, not this one, which would answer with another deferred icon,
    // without end. QIcon owns the engine.
    return QIcon(new DeferredStyleIconEngine(baseStyle(), icon, direction));
}

void EditorStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ScrollBar && painter != nullptr && baseIsFusion()) {
        // Null if the option is missing or of another type; the base then draws the bar.
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (bar != nullptr && scrollBars_.draw(*baseStyle(), *bar, *painter, widget)) {
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void EditorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    // The null checks must precede draw(), which is given references.
    if (PrimitivePictures::drawsFromPictures(element) && option != nullptr && painter != nullptr &&
        baseIsFusion() && primitives_.draw(*baseStyle(), element, *option, *painter, widget)) {
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// The pictures are known to stand in for Fusion's drawing; another style draws its own.
bool EditorStyle::baseIsFusion() const
{
    // compare() gives 0 for equal names, so "Fusion" matches too.
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

} // namespace grhw
