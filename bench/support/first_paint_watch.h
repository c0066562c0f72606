#pragma once

// Tells when every window, or every picture label on one window, has been painted for the
// first time, or a widget painted again: the moment a user sees it. Watches the whole application's
// events, so it sees widgets created after it.

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>

class QWidget;

namespace grhw::bench {

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch();
    ~FirstPaintWatch() override;
    FirstPaintWatch(const FirstPaintWatch &) = delete;
    FirstPaintWatch &operator=(const FirstPaintWatch &) = delete;

    // Distinct top-level windows painted so far.
    qsizetype paintedWindows() const { return windows_.size(); }
    // Distinct labels painted so far on `window`, counted from the last reset.
    qsizetype paintedLabelsOn(const QWidget *window) const;
    // Paint events `widget` received, counted from the last reset.
    int paintsOf(const QWidget *widget) const { return paints_.value(widget); }
    void reset();
    // Paint events of any widget so far; reset leaves them.
    long long paintEvents() const { return paintEvents_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSet<const QWidget *> windows_;
    QHash<const QWidget *, const QWidget *> labelWindows_; // painted label -> its window then
    QHash<const QWidget *, int> paints_;
    long long paintEvents_ = 0;
};

// Processes events until `done` holds or `seconds` have passed; false on the time-out.
bool processEventsUntil(const std::function<bool()> &done, double seconds = 10.0);

// Processes events until `windows` windows have been painted and then two passes in a row paint
// nothing more: windows just shown are painted, and painted again, whole, as one becomes the
// active window and the other no longer is. A measured action starts from windows at rest, as
// a person's does. False on the time-out.
bool processEventsUntilAtRest(const FirstPaintWatch &watch, qsizetype windows,
                              double seconds = 10.0);

} // namespace grhw::bench
