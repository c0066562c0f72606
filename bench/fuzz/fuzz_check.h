#pragma once

// A broken invariant in a fuzz target: says which and aborts, so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace grhw::fuzz {

inline void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace grhw::fuzz
