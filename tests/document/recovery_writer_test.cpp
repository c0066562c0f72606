#include "support/temp_folder.h"

#include "files/posix_file.h"
#include "recovery/recovery_slot.h"
#include "recovery/recovery_writer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <variant>
#include <vector>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

RecoverySlot slotIn(const std::string &folder)
{
    std::variant<RecoverySlot, FileError> slot = RecoverySlot::create(folder);
    if (FileError *error = std::get_if<FileError>(&slot)) {
        ADD_FAILURE() << error->reason;
    }
    return std::get<RecoverySlot>(std::move(slot));
}

// A level whose first entry's Type says which hand-over it was.
RecoveredLevel levelNumbered(int number, int entries = 3)
{
    RecoveredLevel level{{}, "/levels/001.txt", 0};
    for (int entry = 0; entry < entries; ++entry) {
        level.entries.push_back({std::to_string(number), "1", "1", "1500", "8200"});
    }
    return level;
}

// The number of the level the recovery file holds, or -1 where there is none it can read.
int numberIn(const std::string &path)
{
    if (!fs::exists(path)) {
        return -1;
    }
    const std::variant<RecoveredLevel, RecoveryFileRefusal> read =
        readRecoveryFileBytes(readBytes(path));
    const RecoveredLevel *level = std::get_if<RecoveredLevel>(&read);
    return level != nullptr && !level->entries.empty() ? std::stoi(level->entries[0][0]) : -1;
}

TEST(RecoveryWriter, WritesTheNewestLevelHandedOverAndRemovesItsFile)
{
    TempFolder state;
    RecoveryWriter writer(slotIn(state / "recovery"), 100ms);
    for (int number = 1; number <= 200; ++number) {
        writer.update(levelNumbered(number));
    }
    ASSERT_TRUE(writer.waitUntilIdle(5s));
    EXPECT_EQ(numberIn(writer.filePath()), 200);
    EXPECT_EQ(writer.lastError(), std::nullopt);

    writer.remove();
    ASSERT_TRUE(writer.waitUntilIdle(5s));
    EXPECT_FALSE(fs::exists(writer.filePath()));

    writer.update(levelNumbered(201));
    writer.remove();
    writer.update(levelNumbered(202)); // the level is unsaved again
    ASSERT_TRUE(writer.waitUntilIdle(5s));
    EXPECT_EQ(numberIn(writer.filePath()), 202);
}

// While the designer types without a pause, the file never falls more than a second behind.
TEST(RecoveryWriter, ARunOfTypingIsWrittenDuringTheRun)
{
    TempFolder state;
    RecoveryWriter writer(slotIn(state / "recovery"));
    const auto start = std::chrono::steady_clock::now();
    int handedOverASecondAgo = 0;
    for (int number = 1;; ++number) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed < 300ms) {
            handedOverASecondAgo = number;
        }
        if (elapsed > 1300ms) {
            break;
        }
        writer.update(levelNumbered(number));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(numberIn(writer.filePath()), handedOverASecondAgo);
}

// Each write's outcome is told before the write counts as done, so whoever waits for the writes
// finds it told; a removal's is not a write's.
TEST(RecoveryWriter, TellsEachWritesOutcomeBeforeItCountsAsDone)
{
    TempFolder state;
    const std::string folder = state / "recovery";
    std::mutex mutex;
    std::vector<std::optional<std::string>> told;
    RecoveryWriter writer(slotIn(folder), 1ms, [&](const std::optional<FileError> &error) {
        const std::lock_guard lock(mutex);
        told.push_back(error ? std::optional(error->reason) : std::nullopt);
    });
    const auto toldSoFar = [&] {
        const std::lock_guard lock(mutex);
        return told;
    };
    writer.update(levelNumbered(1));
    ASSERT_TRUE(writer.waitUntilIdle(5s));
    EXPECT_EQ(toldSoFar(), std::vector<std::optional<std::string>>{std::nullopt});

    fs::remove_all(folder);
    writer.update(levelNumbered(2));
    ASSERT_TRUE(writer.waitUntilIdle(5s));
    writer.remove();
    ASSERT_TRUE(writer.waitUntilIdle(5s));
    EXPECT_EQ(toldSoFar(),
              (std::vector<std::optional<std::string>>{std::nullopt, "No such file or directory"}));
}

// For an editor ending on a signal: the level is on disk when flushNow returns, spacing or not.
TEST(RecoveryWriter, FlushNowWritesAtOnce)
{
    TempFolder state;
    RecoveryWriter writer(slotIn(state / "recovery"), std::chrono::hours(1));
    writer.update(levelNumbered(1));
    ASSERT_TRUE(writer.waitUntilIdle(5s));
    writer.update(levelNumbered(2));
    EXPECT_FALSE(writer.waitUntilIdle(200ms)) << "the second write waits for the spacing";
    EXPECT_EQ(numberIn(writer.filePath()), 1);
    writer.flushNow();
    EXPECT_EQ(numberIn(writer.filePath()), 2);
}

// Killed at any moment of its writes, the recovery file is the whole old or the whole new level.
TEST(RecoveryWriter, AWriteKilledAtRandomLeavesTheOldOrTheNewFile)
{
    constexpr int kRuns = 300;
    TempFolder state;
    const std::string folder = state / "recovery";
    // Large enough that a write takes a while: the kills land inside writes.
    const RecoveredLevel odd = levelNumbered(1, 4000);
    const RecoveredLevel even = levelNumbered(2, 3000);
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> microseconds(0, 6000);
    for (int run = 0; run < kRuns; ++run) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::variant<RecoverySlot, FileError> slot = RecoverySlot::create(folder);
            RecoverySlot *own = std::get_if<RecoverySlot>(&slot);
            if (own == nullptr || own->write(odd)) {
                ::_exit(1);
            }
            const std::string path = own->filePath() + "\n";
            if (::write(ready[1], path.data(), path.size()) != static_cast<ssize_t>(path.size())) {
                ::_exit(1);
            }
            for (unsigned write = 0;; ++write) {
                if (own->write(write % 2 == 0 ? even : odd)) {
                    ::_exit(1); // a write that fails is no write killed
                }
            }
        }
        ::close(ready[1]);
        std::string path;
        char byte = 0;
        while (::read(ready[0], &byte, 1) == 1 && byte != '\n') {
            path += byte;
        }
        ::close(ready[0]);
        ASSERT_FALSE(path.empty());
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": a write failed before the kill";

        const int number = numberIn(path);
        ASSERT_TRUE(number == 1 || number == 2) << "run " << run;
        const std::vector<FoundRecoveryFile> found = findRecoveryFiles(folder);
        ASSERT_EQ(found.size(), 1U) << "run " << run;
        EXPECT_EQ(found[0].level.entries.size(), number == 1 ? 4000U : 3000U);
        ASSERT_EQ(discardRecoveryFile(path), std::nullopt);
    }
}

} // namespace
} // namespace grhw::testing
