#pragma once

// The end of start-up for the start-up benchmark: the first time the program goes idle with
// its windows painted, it writes the steady clock's reading (nanoseconds) to standard output
// and quits.

#include "first_paint_watch.h"

#include <QObject>

namespace grhw::bench {

class QuitWhenIdle : public QObject
{
public:
    explicit QuitWhenIdle(int windows);

private:
    void checkIdle();

    FirstPaintWatch watch_;
    int windows_;
    bool done_ = false;
};

} // namespace grhw::bench
