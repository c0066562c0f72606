#pragma once
// How a benchmark timed next to another figure in the same iterations reports the two: the
// other's mean per iteration as counter `name`, in `unitsPerSecond` (1e3 for a name ending in
// _ms, 1e6 for _us), and `ratio`, the timed total over the other's.

#include <benchmark/benchmark.h>

namespace grhw::bench {

inline void reportNextTo(benchmark::State &state, const char *name, double otherSeconds,
                         double seconds, double unitsPerSecond)
{
    state.counters[name] =
        benchmark::Counter(otherSeconds * unitsPerSecond, benchmark::Counter::kAvgIterations);
    if (otherSeconds > 0) {
        state.counters["ratio"] = seconds / otherSeconds;
    }
}

} // namespace grhw::bench
