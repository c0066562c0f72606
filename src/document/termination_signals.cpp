/*
 * Carries a signal from its handler to Qt's event loop through a non-blocking pipe. The
 * constructor makes the pipe and its notifier before it publishes the write end and installs the
 * handlers. From then on writeSignalNumber() writes one byte per signal, and readSignals() emits
 * received() for each byte it reads. The destructor puts the previous actions back before it
 * closes the pipe.
 */
#include "document/termination_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace grhw {
namespace {

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, the one thing the handler needs; a signal handler can reach nothing but
// what is global. -1 while no TerminationSignals exists.
std::atomic<int> signalPipe{-1};
std::array<struct sigaction, kSignals.size()> previousActions{};

void writeSignalNumber(int signalNumber)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const int fd = signalPipe.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds signals enough to end the editor: losing one is harmless.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // A lock taken in the handler could deadlock with the very code it interrupted.
    static_assert(std::atomic<int>::is_always_lock_free);
    // While another instance is active, pipe_ stays at -1 here, so this one's destructor leaves
    // the other's handlers alone.
    if (signalPipe.load() >= 0 || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    signalPipe.store(pipe_[1]);
    active_ = true;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action
        {
        };
        action.sa_handler = writeSignalNumber;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(kSignals[i], &action, &previousActions[i]) != 0) {
            active_ = false;
        }
    }
}

TerminationSignals::~TerminationSignals()
{
    if (pipe_[1] < 0) {
        return;
    }
    if (signalPipe.load() == pipe_[1]) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &previousActions[i], nullptr);
        }
        signalPipe.store(-1);
    }
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::readSignals()
{
    unsigned char numbers[16];
    ssize_t got = 0;
    // Drains the pipe: as it is non-blocking, read() returns -1 once it is empty, which ends the
    // loop.
    while ((got = ::read(pipe_[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            emit received(numbers[i]);
        }
    }
}

} // namespace grhw
