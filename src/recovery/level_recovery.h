#pragma once

// The recovery files of one document's level: a writer kept current while the level is unsaved,
// and the files of levels left unsaved by New or Open, which stay until the editor ends
// normally, so that a crash after New still offers that work back.

#include "recovery/recovery_slot.h"
#include "recovery/recovery_writer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace grhw {

class Level;

// The level as a recovery file holds it: entries 1 to the highest field group, their texts as
// they stand, and whether the Player's marker is on the map.
RecoveredLevel recoveredLevelOf(const Level &level, std::optional<std::string> levelPath);

class LevelRecovery
{
public:
    // Keeps its files in `folder`, made when the first one is written.
    explicit LevelRecovery(std::string folder);
    // A normal end: every recovery file this editor keeps goes, unless keepForNextStart() or
    // abandon() said otherwise.
    ~LevelRecovery();
    LevelRecovery(const LevelRecovery &) = delete;
    LevelRecovery &operator=(const LevelRecovery &) = delete;

    const std::string &folder() const { return folder_; }

    // The level as it now stands: written (at most a second later) while `unsaved`, its file
    // removed once it is not. Only the texts are copied here; the writing is the worker's.
    void levelChanged(const Level &level, bool unsaved, const std::optional<std::string> &path);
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

private:
    RecoveryWriter *currentWriter();
    void forEachWriter(const std::function<void(RecoveryWriter &)> &act);

    std::string folder_;
    std::unique_ptr<RecoveryWriter> writer_;
    bool writerHoldsFile_ = false;  // a write has been handed over since the last removal
    bool cannotCreate_ = false;     // the folder refused a new file; not tried at every change
    std::vector<std::unique_ptr<RecoveryWriter>> retired_;
    bool keepFiles_ = false;
};

} // namespace grhw
