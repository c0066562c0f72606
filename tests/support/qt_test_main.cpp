// The windows need a QApplication; it runs on the offscreen platform unless told otherwise,
// with a screen of 1920 x 1080 pixels, where both windows open whole at 100 %. The editor's
// settings go to a configuration folder of the process's own, never the user's, so no test sees
// what another one (or the user) chose.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" GRHW_OFFSCREEN_SCREEN);
    }
    const QTemporaryDir config;
    if (!config.isValid()) {
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
