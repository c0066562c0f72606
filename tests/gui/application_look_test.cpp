// What the editor sets on the application: its style, under which a menu bar loads no image
// plugin and whose overflow icons are the desktop style's own, picture for picture, in either
// direction; and the program icon, the desktop icon's 32-pixel picture with its alpha channel.

#include "ui/editor_style.h"
#include "ui/look.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace grhw::testing {
namespace {

// Looks through the kernel's list of files mapped into this process: a Qt image plugin is a shared
// library in a directory named imageformats, so its path appears there once it is loaded. A list
// that cannot be opened counts as no plugin.
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Sets an EditorStyle over Fusion on the application for one test, and Fusion back after it.
class EditorStyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application takes ownership of the style and deletes it when another is set, so the
        // fixture keeps no pointer, and a reference from QApplication::style() holds only until
        // TearDown.
        QApplication::setStyle(new EditorStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    }
    void TearDown() override { QApplication::setStyle(QStringLiteral("Fusion")); }
};

TEST_F(EditorStyleTest, AMenuBarBuiltUnderItLoadsNoImagePlugin)
{
    // A plugin stays mapped once something has loaded it, so after an earlier load the check at
    // the end could not tell who caused it; the test is skipped then instead of failing.
    if (imagePluginLoaded()) {
        GTEST_SKIP() << "an image plugin was loaded before this test began";
    }
    QMainWindow window;
    for (const char *title : {"File", "Edit", "Help"}) {
        // The first menuBar() call creates the bar; later ones return the same bar. The window
        // need not be shown.
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    }
    EXPECT_FALSE(imagePluginLoaded());
}

TEST_F(EditorStyleTest, OverflowIconsAreTheBaseStylesInEitherDirection)
{
    // A second Fusion, apart from the application's style, gives the reference pictures. The
    // factory hands ownership to the caller, hence the unique_ptr.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle &editorStyle = *QApplication::style();
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(::testing::Message() << "icon " << icon << ", direction " << direction);
            QStyleOption option;
            // The direction travels in the option, so both layouts are tested without changing the
            // application's own direction.
            option.direction = direction;
            const QIcon expected = fusion->standardIcon(icon, &option);
            const QIcon deferred = editorStyle.standardIcon(icon, &option);
            // With no sizes the loop below would compare nothing and the test would pass, so an
            // empty reference ends it here.
            ASSERT_FALSE(expected.availableSizes().isEmpty());
            EXPECT_FALSE(deferred.isNull());
            EXPECT_EQ(deferred.availableSizes(), expected.availableSizes());
            for (const QSize &size : expected.availableSizes()) {
                EXPECT_EQ(deferred.pixmap(size).toImage(), expected.pixmap(size).toImage())
                    << size.width() << "x" << size.height();
            }
        }
    }
}

TEST_F(EditorStyleTest, OtherIconsComeStraightFromTheBaseStyle)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon expected = fusion->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon given = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    ASSERT_FALSE(expected.availableSizes().isEmpty());
    EXPECT_EQ(given.pixmap(32).toImage(), expected.pixmap(32).toImage());
}

// The option a scroll bar paints itself with.
class OptionedScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;
    // initStyleOption is protected in QScrollBar; the subclass exists to reach it.
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        // initStyleOption names no parts to draw. A scroll bar's paint event asks for all of them,
        // so this does the same.
        option.subControls = QStyle::SC_All;
        return option;
    }
};

QImage drawnScrollBar(const QStyle &style, const QStyleOptionSlider &option, const QWidget &bar,
                      int ratio)
{
    // The picture is sized in device pixels while the painter keeps working in the bar's own
    // units: a 60x14 bar at ratio 2 gets a 120x28 picture.
    QImage image(option.rect.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so it must be filled before two can be compared. Red
    // also makes any pixel that only one style paints show up as a difference.
    image.fill(Qt::red);
    QPainter painter(&image);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return image;
}

// The editor's style draws Fusion's scroll bars from pictures; each place of the slider, on
// short and long bars of either direction, plain, under the pointer and pressed, at scale
// factors 1 and 2, drawn again after the slider has been elsewhere, must be Fusion's own.
TEST_F(EditorStyleTest, ScrollBarsAreFusionsPixelForPixel)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle &editorStyle = *QApplication::style();
    for (const int ratio : {1, 2}) {
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            for (const int length : {60, 400, 1218}) {
                for (const int range : {10, 100, 1000}) {
                    OptionedScrollBar bar(orientation);
                    bar.resize(orientation == Qt::Horizontal ? QSize(length, 14)
                                                             : QSize(14, length));
                    bar.setRange(0, range);
                    // The slider takes about pageStep / (range + pageStep) of its groove, so the
                    // ranges vary its length: on a 400-pixel bar, range 10 gives 400/410, nearly
                    // all of it, and range 1000 gives 400/1400, under a third.
                    bar.setPageStep(length);
                    // Range 10 would give a step of 0 and an endless loop without the max; it gets
                    // 1 and so 11 values. Ranges 100 and 1000 get steps of 1 and 10, 101 values
                    // each.
                    const int step = std::max(1, range / 100);
                    for (int pass = 0; pass < 2; ++pass) {
                        for (int value = 0; value <= range; value += step) {
                            // The second pass walks the same values downwards, so each place is
                            // reached again from the other side.
                            bar.setValue(pass == 0 ? value : range - value);
                            for (const QStyle::State held :
                                 {QStyle::State_None, QStyle::State_MouseOver,
                                  QStyle::State_Sunken}) {
                                SCOPED_TRACE(::testing::Message()
                                             << "ratio " << ratio << ", orientation " << orientation
                                             << ", length " << length << ", range " << range
                                             << ", value " << bar.value() << ", state " << held);
                                // Taken afresh for each state, so that the hover flag does not
                                // carry over into the pressed case.
                                QStyleOptionSlider option = bar.option();
                                if (held != QStyle::State_None) {
                                    option.state |= held;
                                    // Fusion shows hover and press on the part named here; the
                                    // state flag alone would not change the slider.
                                    option.activeSubControls = QStyle::SC_ScrollBarSlider;
                                }
                                // An ASSERT leaves the test at the first mismatch, which keeps one
                                // fault from being reported for thousands of combinations.
                                ASSERT_EQ(drawnScrollBar(editorStyle, option, bar, ratio),
                                          drawnScrollBar(*fusion, option, bar, ratio));
                            }
                        }
                    }
                }
            }
        }
    }
}

// The largest difference of any colour channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    // The bounds come from `a` alone, so `b` must be at least as large. Colours (10, 20, 30) and
    // (12, 20, 25) differ by 2, 0 and 5, which gives 5; alpha is not compared.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// `element` drawn by `style` at (3, 2) of a picture filled with the window's colour, as a widget
// draws it over its background.
QImage drawnPrimitive(const QStyle &style, QStyle::PrimitiveElement element,
                      const QStyleOption &option, const QWidget &widget, int ratio)
{
    // The extra 6 by 4 leaves a margin of 3 at the sides and 2 above and below an element placed
    // at (3, 2), so paint outside its rectangle is compared too. A 13x13 indicator gets a 19x17
    // picture at ratio 1.
    QImage image((option.rect.size() + QSize(6, 4)) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(option.palette.window().color());
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter, &widget);
    return image;
}

// The editor's style draws Fusion's line-edit panels and radio-button indicators from pictures
// of them: in every state, at scale factors 1 and 2, drawn the first time and again, they are
// Fusion's own to within the blend's rounding.
TEST_F(EditorStyleTest, LineEditPanelsAndRadioIndicatorsAreFusionsWithinABlendsRounding)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle &editorStyle = *QApplication::style();
    QLineEdit box;
    QRadioButton radio;
    struct Case
    {
        QStyle::PrimitiveElement element;
        QSize size;
        const QWidget *widget;
    };
    const Case cases[] = {{QStyle::PE_PanelLineEdit, {160, 25}, &box},
                          {QStyle::PE_PanelLineEdit, {47, 21}, &box},
                          {QStyle::PE_IndicatorRadioButton, {13, 13}, &radio},
                          {QStyle::PE_IndicatorRadioButton, {17, 17}, &radio}};
    const QStyle::State states[] = {
        QStyle::State_Enabled,
        QStyle::State_Enabled | QStyle::State_HasFocus,
        QStyle::State_Enabled | QStyle::State_MouseOver,
        QStyle::State_Enabled | QStyle::State_On,
        QStyle::State_Enabled | QStyle::State_On | QStyle::State_Sunken,
        QStyle::State_None,
        QStyle::State_On,
    };
    for (const int ratio : {1, 2}) {
        for (const Case &drawn : cases) {
            for (const QStyle::State state : states) {
                for (int pass = 0; pass < 2; ++pass) {
                    SCOPED_TRACE(::testing::Message()
                                 << "ratio " << ratio << ", element " << drawn.element << ", size "
                                 << drawn.size.width() << "x" << drawn.size.height() << ", state "
                                 << state << ", pass " << pass);
                    QStyleOptionFrame option;
                    option.initFrom(drawn.widget);
                    // Rectangle and state must be set after initFrom, which fills both from the
                    // widget.
                    option.rect = QRect(QPoint(3, 2), drawn.size);
                    option.state = state;
                    // The option's default width is 0, for which a line-edit panel is drawn
                    // without its frame.
                    option.lineWidth = 1;
                    const QImage fusions =
                        drawnPrimitive(*fusion, drawn.element, option, *drawn.widget, ratio);
                    const QImage editors =
                        drawnPrimitive(editorStyle, drawn.element, option, *drawn.widget, ratio);
                    // Up to 2 of 255 levels per channel are allowed, where the scroll bars must
                    // match exactly.
                    EXPECT_LE(largestDifference(editors, fusions), 2);
                }
            }
        }
    }
}

TEST(ProgramIcon, IsTheDesktopIconsPictureAtItsSizeWithItsAlpha)
{
    // Images of different formats never compare equal, so both pictures are brought to the same
    // one.
    const QImage desktopIcon = QImage(QStringLiteral(GRHW_THEME_ICON_32))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A file that cannot be read gives a null image of size 0x0, which stops the test here.
    ASSERT_EQ(desktopIcon.size(), QSize(32, 32));
    const QIcon icon = programIcon();
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage shown =
        icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(shown.hasAlphaChannel());
    // In this format the comparison includes alpha, so an icon with its transparency lost would
    // differ.
    EXPECT_EQ(shown, desktopIcon);
}

} // namespace
} // namespace grhw::testing
