#pragma once

#include "TDieSource.h"

#include <cstdint>

// From this state the first six is the 123rd roll, the longest wait anywhere on the cycle
// (found by walking all 2^32 states once): the slowest start for the fast run.
constexpr std::uint32_t kLongestWaitForASix = 3857759583;

// The run exactly as the program describes it: every one of the `count` rolls is made, one after
// the other. The fast run must be indistinguishable from it; the tests use it as their reference
// and the benchmarks as their baseline.
inline bool LiteralRun(std::int32_t count, TDieSource& die)
{
    bool sixSeen = false;
    for (std::int32_t roll = 0; roll < count; ++roll) {
        if (die.RandomBelow(6) + 1 == 6)
            sixSeen = true;
    }
    return sixSeen;
}
