/*
 * Runs the writes and removals of one recovery file on a worker thread, while callers only change
 * a few fields under mutex_ and signal changed_. The worker picks its next task from those fields,
 * releases the mutex for the disk work, then records the outcome and signals the same condition
 * variable for callers waiting until it is idle. A new level replaces one still waiting.
 */
#include "recovery/recovery_writer.h"

namespace grhw {

RecoveryWriter::RecoveryWriter(RecoverySlot slot, std::chrono::milliseconds spacing,
                               WriteOutcome writeOutcome)
    : slot_(std::move(slot)), spacing_(spacing), writeOutcome_(std::move(writeOutcome)),
      worker_([this] { run(); })
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        // The worker looks at stopping_ only after removals and due writes, and hurry_ makes a
        // waiting level due at once, so it is written before the join returns.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        hurry_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void RecoveryWriter::abandon()
{
    {
        const std::lock_guard lock(mutex_);
        pending_.reset();
        removal_ = false;
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void RecoveryWriter::update(RecoveredLevel level)
{
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        if (!pending_) {
            const Clock::time_point now = Clock::now();
            // With a spacing of 500 ms and the last write begun at 1000, an update at 1200 is due
            // at 1500, one at 1700 at once. Later updates leave due_ alone, so steady typing
            // cannot put the write off.
            due_ = lastWriteStart_ ? std::max(now, *lastWriteStart_ + spacing_) : now;
            wake = true;
        }
        pending_ = std::move(level);
        wake = wake || removal_;
        removal_ = false;
    }
    // A level already waiting for its time has the worker waiting for that time too: a run of
    // typing hands over a level at each keystroke, and the worker need not wake for each.
    if (wake) {
        changed_.notify_all();
    }
}

void RecoveryWriter::remove()
{
    {
        const std::lock_guard lock(mutex_);
        pending_.reset();
        removal_ = true;
    }
    changed_.notify_all();
}

void RecoveryWriter::flushNow()
{
    std::unique_lock lock(mutex_);
    hurry_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return idleLocked(); });
    hurry_ = stopping_;
}

bool RecoveryWriter::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return idleLocked(); });
}

std::optional<FileError> RecoveryWriter::lastError() const
{
    const std::lock_guard lock(mutex_);
    return lastError_;
}

void RecoveryWriter::run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        if (removal_) {
            removal_ = false;
            // Set before the mutex is released: the request is already cleared, and without this
            // flag idleLocked would report idle during the disk work.
            writing_ = true;
            lock.unlock();
            std::optional<FileError> error = slot_.removeFile();
            lock.lock();
            writing_ = false;
            lastError_ = std::move(error);
            changed_.notify_all();
            continue;
        }
        if (pending_ && (hurry_ || Clock::now() >= due_)) {
            RecoveredLevel level = std::move(*pending_);
            pending_.reset();
            writing_ = true;
            lastWriteStart_ = Clock::now();
            lock.unlock();
            // Taken from the system clock because findRecoveryFiles sorts by this time and
            // recoveryQuestion shows it; the steady clock serves only the spacing.
            level.writtenAtMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
            std::optional<FileError> error = slot_.write(level);
            if (writeOutcome_) {
                writeOutcome_(error);
            }
            lock.lock();
            writing_ = false;
            lastError_ = std::move(error);
            changed_.notify_all();
            continue;
        }
        if (stopping_) {
            return;
        }
        if (pending_) {
            // An early wake-up does no harm, since the loop looks at all conditions again.
            changed_.wait_until(lock, due_);
        } else {
            changed_.wait(lock);
        }
    }
}

} // namespace grhw
