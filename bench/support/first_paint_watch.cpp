#include "first_paint_watch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>

namespace grhw::bench {

FirstPaintWatch::FirstPaintWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintWatch::~FirstPaintWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

qsizetype FirstPaintWatch::paintedLabelsOn(const QWidget *window) const
{
    qsizetype count = 0;
    for (const QWidget *labelWindow : labelWindows_) {
        count += labelWindow == window ? 1 : 0;
    }
    return count;
}

void FirstPaintWatch::reset()
{
    windows_.clear();
    labelWindows_.clear();
    paints_.clear();
}

bool FirstPaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        ++paintEvents_;
        const auto *widget = static_cast<const QWidget *>(watched);
        ++paints_[widget];
        // A window is painted when any of its widgets is: one whose children cover it all,
        // as a view's viewport covers the view, gets no paint event of its own.
        windows_.insert(widget->window());
        if (qobject_cast<const QLabel *>(widget) != nullptr) {
            labelWindows_.insert(widget, widget->window());
        }
    }
    return false;
}

bool processEventsUntil(const std::function<bool()> &done, double seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (static_cast<double>(timer.nsecsElapsed()) > seconds * 1e9) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

bool processEventsUntilAtRest(const FirstPaintWatch &watch, qsizetype windows, double seconds)
{
    // At rest: two passes of the event loop in a row painted nothing. The loop's passes are
    // processEventsUntil's own, so every paint falls between two readings of the count.
    long long seen = -1;
    int quietPasses = 0;
    return processEventsUntil([&] { return watch.paintedWindows() >= windows; }, seconds) &&
           processEventsUntil(
               [&] {
                   const long long now = watch.paintEvents();
                   quietPasses = now == seen ? quietPasses + 1 : 0;
                   seen = now;
                   return quietPasses >= 2;
               },
               seconds);
}

} // namespace grhw::bench
