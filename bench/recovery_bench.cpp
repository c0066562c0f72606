// What keeping a recovery file costs, and where: the UI thread's share next to the worker's.
//   RecoveryHandOver/N - the UI thread's whole cost per step: the level's texts copied and
//                        handed to a RecoveryWriter (whose worker writes meanwhile, as in the
//                        editor); this is what a keystroke step adds, next to KeystrokeRun;
//   RecoveryFileBytes/N - the worker's encoding of the level;
//   RecoveryWrite/N     - the worker's whole write: encoding, temporary file, fsync, rename and
//                        the folder's fsync.

#include "recovery/recovery_slot.h"
#include "recovery/recovery_writer.h"
#include "support/sample_level.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <variant>

namespace grhw {
namespace {

// A recovery folder of the benchmark's own, removed at its end.
class ScratchState
{
public:
    ScratchState()
    {
        std::string name = (std::filesystem::temp_directory_path() / "grhw-bench-XXXXXX").string();
        folder_ = ::mkdtemp(name.data()) != nullptr ? name : "";
    }
    ~ScratchState()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchState(const ScratchState &) = delete;
    ScratchState &operator=(const ScratchState &) = delete;

    RecoverySlot slot() const
    {
        return std::get<RecoverySlot>(RecoverySlot::create(folder_ + "/recovery"));
    }

private:
    std::string folder_;
};

void RecoveryHandOver(benchmark::State &state)
{
    const std::vector<FieldTexts> entries = testing::sampleLevel(static_cast<int>(state.range(0)));
    const std::optional<std::string> path = "/levels/001.txt";
    ScratchState scratch;
    RecoveryWriter writer(scratch.slot());
    for (auto _ : state) {
        writer.update(RecoveredLevel{entries, path, 0});
    }
    writer.waitUntilIdle(std::chrono::seconds(10));
}
BENCHMARK(RecoveryHandOver)->Arg(99)->Arg(1000)->Unit(benchmark::kMicrosecond);

void RecoveryFileBytes(benchmark::State &state)
{
    const RecoveredLevel level{testing::sampleLevel(static_cast<int>(state.range(0))),
                               "/levels/001.txt", 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(recoveryFileBytes(level));
    }
}
BENCHMARK(RecoveryFileBytes)->Arg(99)->Arg(1000)->Unit(benchmark::kMicrosecond);

void RecoveryWrite(benchmark::State &state)
{
    const RecoveredLevel level{testing::sampleLevel(static_cast<int>(state.range(0))),
                               "/levels/001.txt", 0};
    ScratchState scratch;
    RecoverySlot slot = scratch.slot();
    for (auto _ : state) {
        benchmark::DoNotOptimize(slot.write(level));
    }
    if (const std::optional<FileError> error = slot.removeFile()) {
        state.SkipWithError(error->reason.c_str());
    }
}
BENCHMARK(RecoveryWrite)->Arg(99)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace grhw

BENCHMARK_MAIN();
