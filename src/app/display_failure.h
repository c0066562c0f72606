#pragma once

// Without a usable display (no DISPLAY, or no X server where it points) Qt's platform cannot
// start, and Qt ends the program from inside QApplication's constructor with a fatal message of
// several lines and an abort. While a DisplayFailureGuard lives, that ending is one line on
// standard error, "grhw-editor: cannot open the display: REASON", and status 1. The platform's
// notes are held back meanwhile and passed on when it started after all.

namespace grhw {

class DisplayFailureGuard
{
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard &) = delete;
    DisplayFailureGuard &operator=(const DisplayFailureGuard &) = delete;
};

} // namespace grhw
