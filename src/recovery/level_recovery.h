#pragma once

// The recovery files of one document's level: a writer kept current while the level is unsaved,
// and the files of levels left unsaved by New or Open, which stay until the editor ends
// normally, so that a crash after New still offers that work back.

#include "recovery/recovery_slot.h"
#include "recovery/recovery_writer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace grhw {

class Level;

// The level as a recovery file holds it: entries 1 to the highest field group, their texts as
// they stand, and whether the Player's marker is on the map.
RecoveredLevel recoveredLevelOf(const Level &level, std::optional<std::string> levelPath);

// Whether the level's work is being kept: what the user is to be told while it is not.
struct RecoveryHealth
{
    // Why the latest write of the level's recovery file failed, or why no slot could be made for
    // it; none once a write succeeded, and while nothing is unsaved.
    std::optional<FileError> failure;
    // The runs of failures so far, a run being the failures between two writes that succeeded:
    // a new run is news to the user, another failure of the same run is not.
    std::uint64_t failureRuns = 0;
};

class LevelRecovery
{
public:
    // Keeps its files in `folder`, made when the first one is written. `healthChanged` is called
    // whenever health() changes, on whichever thread changed it (a writer's worker, mostly); it
    // must return at once.
    explicit LevelRecovery(std::string folder, std::function<void()> healthChanged = {});
    // A normal end: every recovery file this editor keeps goes, unless keepForNextStart() or
    // abandon() said otherwise.
    ~LevelRecovery();
    LevelRecovery(const LevelRecovery &) = delete;
    LevelRecovery &operator=(const LevelRecovery &) = delete;

    const std::string &folder() const { return folder_; }

    // A folder that refused to hold a recovery file is asked again no oftener than this: a
    // broken folder costs the editing that goes on meanwhile nothing.
    static constexpr std::chrono::milliseconds kRefusedFolderRetrySpacing{1000};

    enum class Retry
    {
        WhenDue, // a refused folder is asked again once kRefusedFolderRetrySpacing has passed
        Now      // at once: the caller waits for the level to be kept
    };
    // The level as it now stands: written (at most a second later) while `unsaved`, its file
    // removed once it is not. Only the texts are copied here; the writing is the worker's.
    // Returns how long to wait before handing the level over again when it was not handed over
    // because the folder refused it, now or a moment ago; nothing otherwise.
    std::optional<std::chrono::milliseconds> levelChanged(const Level &level, bool unsaved,
                                                          const std::optional<std::string> &path,
                                                          Retry retry = Retry::WhenDue);
    // The level whose file stands now is put aside (New or Open over unsaved work): its file
    // stays until the editor ends normally, and what follows gets a file of its own.
    void retire();
    // A recovery file found at start becomes this editor's own, written from now on.
    void adopt(RecoverySlot slot);

    // Brings every file up to date now and keeps them all at the end: the editor is about to be
    // ended from outside.
    void keepForNextStart();
    // What a crash leaves: writes under way finish, nothing else is written, every file stays
    // and its lock goes.
    void abandon();

    // Every write handed over is done; false when `timeout` passed first.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // The file the current level is kept in; empty while there is none.
    std::string filePath() const;

    // How keeping the current level's file goes (the files put aside by retire() are not
    // followed); safe to call from any thread.
    RecoveryHealth health() const;

private:
    RecoveryWriter *currentWriter();
    // While a refused folder is not yet to be asked again, how long until it is.
    std::optional<std::chrono::milliseconds> refusedFolderRetryIn() const;
    std::uint64_t currentGeneration() const;
    std::unique_ptr<RecoveryWriter> makeWriter(RecoverySlot slot);
    void dropWriterOfRemovedFolder();
    void forEachWriter(const std::function<void(RecoveryWriter &)> &act);
    // A write's outcome, or the making of a slot's, for the writer of `generation`.
    void noteOutcome(std::uint64_t generation, const std::optional<FileError> &error);
    void noteUnsaved(bool unsaved);

    std::string folder_;
    const std::function<void()> healthChanged_;
    // Shared with the writers' workers; before the writers, which report here until they stop.
    mutable std::mutex healthMutex_;
    RecoveryHealth health_;
    bool failingSinceSuccess_ = false;
    bool unsaved_ = false;
    std::uint64_t generation_ = 0; // the current writer's: a retired writer's reports are old news
    std::unique_ptr<RecoveryWriter> writer_;
    bool writerHoldsFile_ = false; // a write has been handed over since the last removal
    std::optional<std::chrono::steady_clock::time_point> folderRefusedAt_; // none once it holds
    bool stopped_ = false; // abandoned: nothing more is written
    std::vector<std::unique_ptr<RecoveryWriter>> retired_;
    bool keepFiles_ = false;
};

} // namespace grhw
