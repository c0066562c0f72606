// What the editor sets on the application: its style, under which a menu bar loads no image
// plugin and whose overflow icons are the desktop style's own, picture for picture, in either
// direction; and the program icon, the desktop icon's 32-pixel picture with its alpha channel.

#include "ui/editor_style.h"
#include "ui/look.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace grhw::testing {
namespace {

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
        QApplication::setStyle(new EditorStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    }
    void TearDown() override { QApplication::setStyle(QStringLiteral("Fusion")); }
};

TEST_F(EditorStyleTest, AMenuBarBuiltUnderItLoadsNoImagePlugin)
{
    if (imagePluginLoaded()) {
        GTEST_SKIP() << "an image plugin was loaded before this test began";
    }
    QMainWindow window;
    for (const char *title : {"File", "Edit", "Help"}) {
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    }
    EXPECT_FALSE(imagePluginLoaded());
}

TEST_F(EditorStyleTest, OverflowIconsAreTheBaseStylesInEitherDirection)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle &editorStyle = *QApplication::style();
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(::testing::Message() << "icon " << icon << ", direction " << direction);
            QStyleOption option;
            option.direction = direction;
            const QIcon expected = fusion->standardIcon(icon, &option);
            const QIcon deferred = editorStyle.standardIcon(icon, &option);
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

TEST(ProgramIcon, IsTheDesktopIconsPictureAtItsSizeWithItsAlpha)
{
    const QImage desktopIcon = QImage(QStringLiteral(GRHW_THEME_ICON_32))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(desktopIcon.size(), QSize(32, 32));
    const QIcon icon = programIcon();
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage shown =
        icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(shown.hasAlphaChannel());
    EXPECT_EQ(shown, desktopIcon);
}

} // namespace
} // namespace grhw::testing
