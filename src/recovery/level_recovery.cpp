#include "recovery/level_recovery.h"

#include "model/level.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace grhw {

RecoveredLevel recoveredLevelOf(const Level &level, std::optional<std::string> levelPath)
{
    RecoveredLevel recovered;
    const int highest = level.highestFieldGroup();
    recovered.entries.resize(static_cast<std::size_t>(highest));
    for (int entry = 1; entry <= highest; ++entry) {
        FieldTexts &texts = recovered.entries[static_cast<std::size_t>(entry - 1)];
        for (const Field field : kFieldsInFileOrder) {
            texts[fieldIndex(field)] = level.field(entry, field);
        }
    }
    recovered.levelPath = std::move(levelPath);
    recovered.playerPlaced = level.hasMarker(1);
    return recovered;
}

LevelRecovery::LevelRecovery(std::string folder, std::function<void()> healthChanged)
    : folder_(std::move(folder)), healthChanged_(std::move(healthChanged))
{
}

LevelRecovery::~LevelRecovery()
{
    if (keepFiles_) {
        return;
    }
    forEachWriter([](RecoveryWriter &writer) { writer.remove(); });
    // Each writer finishes its removal as it stops.
}

void LevelRecovery::forEachWriter(const std::function<void(RecoveryWriter &)> &act)
{
    for (const std::unique_ptr<RecoveryWriter> &writer : retired_) {
        act(*writer);
    }
    if (writer_) {
        act(*writer_);
    }
}

std::uint64_t LevelRecovery::currentGeneration() const
{
    const std::lock_guard lock(healthMutex_);
    return generation_;
}

std::unique_ptr<RecoveryWriter> LevelRecovery::makeWriter(RecoverySlot slot)
{
    return std::make_unique<RecoveryWriter>(
        std::move(slot), RecoveryWriter::kDefaultSpacing,
        [this, generation = currentGeneration()](const std::optional<FileError> &error) {
            noteOutcome(generation, error);
        });
}

// A folder that refused a slot is tried again at a later hand-over: once the user has made room
// or put the folder back, the work is kept again.
RecoveryWriter *LevelRecovery::currentWriter()
{
    if (!writer_ && !stopped_) {
        std::variant<RecoverySlot, FileError> slot = RecoverySlot::create(folder_);
        if (RecoverySlot *made = std::get_if<RecoverySlot>(&slot)) {
            folderRefusedAt_.reset();
            writer_ = makeWriter(std::move(*made));
        } else {
            folderRefusedAt_ = std::chrono::steady_clock::now();
            noteOutcome(currentGeneration(), std::get<FileError>(slot));
        }
    }
    return writer_.get();
}

void LevelRecovery::noteOutcome(std::uint64_t generation, const std::optional<FileError> &error)
{
    bool changed = false;
    {
        const std::lock_guard lock(healthMutex_);
        // A write under way as the level was saved tells nothing of unsaved work.
        if (generation != generation_ || !unsaved_) {
            return;
        }
        if (error) {
            if (!failingSinceSuccess_) {
                failingSinceSuccess_ = true;
                ++health_.failureRuns;
                changed = true;
            }
            changed = changed || !health_.failure || health_.failure->reason != error->reason;
            health_.failure = error;
        } else {
            failingSinceSuccess_ = false;
            changed = health_.failure.has_value();
            health_.failure.reset();
        }
    }
    if (changed && healthChanged_) {
        healthChanged_();
    }
}

// Only outcomes while the level is unsaved count (noteOutcome). A failure already told stays told,
// saved or not: the folder is no better for the save, and it goes only when a write succeeds.
void LevelRecovery::noteUnsaved(bool unsaved)
{
    const std::lock_guard lock(healthMutex_);
    unsaved_ = unsaved;
}

RecoveryHealth LevelRecovery::health() const
{
    const std::lock_guard lock(healthMutex_);
    return health_;
}

std::optional<std::chrono::milliseconds> LevelRecovery::refusedFolderRetryIn() const
{
    if (writer_ || !folderRefusedAt_ || stopped_) {
        return std::nullopt;
    }
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - *folderRefusedAt_);
    if (since >= kRefusedFolderRetrySpacing) {
        return std::nullopt;
    }
    return kRefusedFolderRetrySpacing - since;
}

std::optional<std::chrono::milliseconds>
LevelRecovery::levelChanged(const Level &level, bool unsaved,
                            const std::optional<std::string> &path, Retry retry)
{
    noteUnsaved(unsaved && !stopped_);
    if (unsaved) {
        dropWriterOfRemovedFolder();
        if (retry == Retry::WhenDue) {
            if (const std::optional<std::chrono::milliseconds> wait = refusedFolderRetryIn()) {
                return wait;
            }
        }
        RecoveryWriter *writer = currentWriter();
        if (writer == nullptr) {
            // Refused now, or stopped: a refused folder is asked again in a while.
            return refusedFolderRetryIn();
        }
        writer->update(recoveredLevelOf(level, path));
        writerHoldsFile_ = true;
    } else if (writerHoldsFile_) {
        writer_->remove();
        writerHoldsFile_ = false;
    }
    return std::nullopt;
}

// The recovery folder removed under a writer (a tidy-up of the user's state folder) took its slot
// with it: a new slot makes the folder again.
void LevelRecovery::dropWriterOfRemovedFolder()
{
    if (!writer_ || !writer_->lastError()) {
        return;
    }
    struct stat node
    {
    };
    if (::stat(folder_.c_str(), &node) == 0 || (errno != ENOENT && errno != ENOTDIR)) {
        return;
    }
    {
        const std::lock_guard lock(healthMutex_);
        ++generation_;
    }
    writer_.reset();
    writerHoldsFile_ = false;
}

void LevelRecovery::retire()
{
    if (writerHoldsFile_) {
        retired_.push_back(std::move(writer_));
        writerHoldsFile_ = false;
        const std::lock_guard lock(healthMutex_);
        ++generation_;
    }
}

void LevelRecovery::adopt(RecoverySlot slot)
{
    retire();
    {
        const std::lock_guard lock(healthMutex_);
        ++generation_; // the writer that stood before, holding no file, may still report
    }
    writer_ = makeWriter(std::move(slot));
    writerHoldsFile_ = true; // the file is there already
}

void LevelRecovery::keepForNextStart()
{
    keepFiles_ = true;
    forEachWriter([](RecoveryWriter &writer) { writer.flushNow(); });
}

void LevelRecovery::abandon()
{
    keepFiles_ = true;
    forEachWriter([](RecoveryWriter &writer) { writer.abandon(); });
    // The slots' locks go with the writers, as a dead process's would.
    retired_.clear();
    writer_.reset();
    writerHoldsFile_ = false;
    stopped_ = true; // nothing more is written
}

bool LevelRecovery::waitUntilIdle(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()));
    };
    bool idle = true;
    forEachWriter([&](RecoveryWriter &writer) { idle = writer.waitUntilIdle(left()) && idle; });
    return idle;
}

std::string LevelRecovery::filePath() const
{
    return writer_ && writerHoldsFile_ ? writer_->filePath() : std::string();
}

} // namespace grhw
