#include "recovery/level_recovery.h"

#include "model/level.h"

#include <algorithm>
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

LevelRecovery::LevelRecovery(std::string folder) : folder_(std::move(folder)) {}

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

RecoveryWriter *LevelRecovery::currentWriter()
{
    if (!writer_ && !cannotCreate_) {
        std::variant<RecoverySlot, FileError> slot = RecoverySlot::create(folder_);
        if (RecoverySlot *made = std::get_if<RecoverySlot>(&slot)) {
            writer_ = std::make_unique<RecoveryWriter>(std::move(*made));
        } else {
            cannotCreate_ = true;
        }
    }
    return writer_.get();
}

void LevelRecovery::levelChanged(const Level &level, bool unsaved,
                                 const std::optional<std::string> &path)
{
    if (unsaved) {
        if (RecoveryWriter *writer = currentWriter()) {
            writer->update(recoveredLevelOf(level, path));
            writerHoldsFile_ = true;
        }
    } else if (writerHoldsFile_) {
        writer_->remove();
        writerHoldsFile_ = false;
    }
}

void LevelRecovery::retire()
{
    if (writerHoldsFile_) {
        retired_.push_back(std::move(writer_));
        writerHoldsFile_ = false;
    }
    cannotCreate_ = false;
}

void LevelRecovery::adopt(RecoverySlot slot)
{
    retire();
    writer_ = std::make_unique<RecoveryWriter>(std::move(slot));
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
    cannotCreate_ = true; // nothing more is written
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
