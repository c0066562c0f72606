// The main of the benchmarks that drive windows: Qt's offscreen platform unless QT_QPA_PLATFORM
// names another, the editor's application look as grhw-editor sets it, then Google Benchmark's
// own command line. The editor's settings and recovery files go to folders of the run's own,
// never the user's.

#include "ui/look.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char *argv[])
{
    // A screen of 1920 x 1080 pixels, where both windows open whole at 100 %.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" GRHW_OFFSCREEN_SCREEN, 0);
    const QTemporaryDir config;
    const QTemporaryDir state;
    if (!config.isValid() || !state.isValid()) {
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QApplication app(argc, argv);
    grhw::setUpApplicationLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
