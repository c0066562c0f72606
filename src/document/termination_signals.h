#pragma once

// SIGTERM, SIGHUP and SIGINT turned into a Qt signal on the UI thread, so the editor can bring
// its recovery file up to date and end with 128 + the signal's number. The handler only writes
// the signal's number into a pipe (the self-pipe), which is all a signal handler may safely do;
// a QSocketNotifier on the pipe's other end delivers it.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace grhw {

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; only one TerminationSignals may exist at a time, since a signal
    // has one handler for the whole process. The previous handlers come back on destruction.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False where the pipe or a handler could not be set up (the signals then end the program
    // as they would without).
    bool isActive() const { return active_; }

    // The status a program ended by `signalNumber` ends with, as a shell reports it.
    static int exitStatusFor(int signalNumber) { return 128 + signalNumber; }

signals:
    void received(int signalNumber);

private:
    void readSignals();

    int pipe_[2] = {-1, -1};
    bool active_ = false;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace grhw
