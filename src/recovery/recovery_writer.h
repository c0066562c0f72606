#pragma once

// Keeps one recovery file up to date off the UI thread: the UI thread hands over the level as it
// stands (a copy of its texts, no more), a worker thread writes it.

#include "recovery/recovery_file.h"
#include "recovery/recovery_slot.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace grhw {

class RecoveryWriter
{
public:
    // Writes no oftener than once every `spacing`, so a run of typing costs a write or two a
    // second, and never later than `spacing` (plus the write itself) after the last change.
    static constexpr std::chrono::milliseconds kDefaultSpacing{500};

    // Told, on the worker thread, how each write went (none when it succeeded) before the write
    // counts as done; it must return at once and touch nothing of the UI thread's.
    using WriteOutcome = std::function<void(const std::optional<FileError> &)>;

    explicit RecoveryWriter(RecoverySlot slot, std::chrono::milliseconds spacing = kDefaultSpacing,
                            WriteOutcome writeOutcome = {});
    // Finishes what was handed over, then stops. The recovery file stays unless removed.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    // The level as it now stands; only the newest level handed over is written. Returns at once.
    void update(RecoveredLevel level);
    // The recovery file goes (the level is saved, or its changes discarded); a later update
    // writes it again. Returns at once.
    void remove();

    // Writes what was handed over now, not after the spacing, and returns when it is on disk:
    // for an editor about to end on a signal.
    void flushNow();
    // What a crash leaves: what was handed over but not begun is dropped, a write or removal
    // under way finishes, and the worker stops; nothing is written afterwards.
    void abandon();
    // Waits until everything handed over is written or removed, as the spacing has it; false
    // when `timeout` passed first.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    // The last write's or removal's failure, if it failed (a full disk, say); cleared by the
    // next one that succeeds.
    [[nodiscard]] std::optional<FileError> lastError() const;
    const std::string &filePath() const { return slot_.filePath(); }

private:
    using Clock = std::chrono::steady_clock;

    void run();
    bool idleLocked() const { return !pending_ && !removal_ && !writing_; }

    RecoverySlot slot_;
    const std::chrono::milliseconds spacing_;
    const WriteOutcome writeOutcome_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<RecoveredLevel> pending_;
    bool removal_ = false;
    bool writing_ = false;
    bool hurry_ = false;
    bool stopping_ = false;
    Clock::time_point due_{};
    std::optional<Clock::time_point> lastWriteStart_; // none before the first write
    std::optional<FileError> lastError_;

    std::thread worker_; // last: started once everything above is in place
};

} // namespace grhw
