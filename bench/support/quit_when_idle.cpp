#include "quit_when_idle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>

namespace grhw::bench {

QuitWhenIdle::QuitWhenIdle(int windows) : windows_(windows)
{
    // The dispatcher is about to block only when no event is left to handle.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &QuitWhenIdle::checkIdle);
}

void QuitWhenIdle::checkIdle()
{
    if (done_ || watch_.paintedWindows() < windows_) {
        return;
    }
    done_ = true;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace grhw::bench
