#pragma once

#include <cstdint>

// The die's pseudo-random source: a linear congruential generator on one 32-bit word,
//   state <- state * 134775813 + 1 (mod 2^32),
// scaled to a range by taking the upper half of the 64-bit product state * range.
// The program uses one process-wide instance, starting at state 0 and never seeded or reset, so
// every start of the program rolls the same faces. Other instances exist for tests and tools.
class TDieSource {
public:
    static constexpr std::uint32_t kMultiplier = 134775813; // 0x08088405
    static constexpr std::uint32_t kIncrement = 1;

    constexpr explicit TDieSource(std::uint32_t state = 0) : state_(state) {}

    // Steps the state once and returns a value in 0 ... range - 1 for a range of 1 or more.
    // A die face is RandomBelow(6) + 1.
    std::int32_t RandomBelow(std::int32_t range)
    {
        state_ = state_ * kMultiplier + kIncrement;
        const std::uint64_t scaled = std::uint64_t{state_} * static_cast<std::uint32_t>(range);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(scaled >> 32));
    }

    // Leaves the state where `steps` calls of RandomBelow would leave it, in O(log steps).
    void Advance(std::uint64_t steps);

    std::uint32_t State() const { return state_; }

    // The instance that the program's runs share.
    static TDieSource& Process();

private:
    std::uint32_t state_;
};
