#include "TDieSource.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kMultiplier = 134775813;

std::vector<int> RollFaces(TDieSource& die, int rolls)
{
    std::vector<int> faces;
    for (int roll = 0; roll < rolls; ++roll)
        faces.push_back(die.RandomBelow(6) + 1);
    return faces;
}

TEST(TDieSource, FreshDieWalksTheKnownStates)
{
    TDieSource die;
    EXPECT_EQ(die.State(), 0u);
    die.RandomBelow(6);
    EXPECT_EQ(die.State(), 1u);
    die.RandomBelow(6);
    EXPECT_EQ(die.State(), 134775814u);
    die.RandomBelow(6);
    EXPECT_EQ(die.State(), 3698175007u);
}

TEST(TDieSource, FreshDieRollsTheKnownFaces)
{
    TDieSource die;
    const std::vector<int> faces = RollFaces(die, 14);
    EXPECT_EQ(std::vector<int>(faces.begin(), faces.begin() + 10),
              (std::vector<int>{1, 1, 6, 2, 2, 5, 2, 1, 3, 3}));
    // The third roll is the first six; the fourteenth is the next one.
    EXPECT_NE(faces[10], 6);
    EXPECT_NE(faces[11], 6);
    EXPECT_NE(faces[12], 6);
    EXPECT_EQ(faces[13], 6);

    TDieSource again;
    EXPECT_EQ(RollFaces(again, 14), faces);
}

// The scaling takes the upper half of the full 64-bit product, so large ranges and states near
// 2^32 must not lose bits; the range is read as unsigned.
TEST(TDieSource, ScalesByTheUpperHalfOfTheWideProduct)
{
    const struct {
        std::uint32_t state;
        std::int32_t range;
        std::int32_t value;
        std::uint32_t next;
    } cases[] = {
        {0, 6, 0, 1},
        {1, 6, 0, 134775814},
        {134775814, 6, 5, 3698175007},
        {3698175007, 1, 0, 870078620},
        {1, 2147483647, 67387906, 134775814},
        {0xFFFFFFFF, 2147483647, 2080095741, 4160191484},
        {1298181734, 2147483647, 2147483646, 0xFFFFFFFF},
        {12345, 1000, 385, 1655067934},
        {0x80000000, 6, 3, 0x80000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        TDieSource die(c.state);
        EXPECT_EQ(die.RandomBelow(c.range), c.value);
        EXPECT_EQ(die.State(), c.next);
    }
}

// State after n steps, worked out from the closed form of the generator rather than by
// composing steps: x_n = a^n * x + (a^n - 1) / (a - 1) (mod 2^32), with the increment 1.
// a - 1 = 4 * m with m odd, so (a^n - 1) / 4 is taken exactly from a^n modulo 2^64 and the odd
// factor m is divided out by its inverse modulo 2^32.
std::uint32_t ClosedFormState(std::uint32_t state, std::uint64_t steps)
{
    std::uint64_t power = 1;
    for (std::uint64_t base = kMultiplier, e = steps; e != 0; e >>= 1, base *= base) {
        if (e & 1)
            power *= base;
    }
    const std::uint32_t m = (kMultiplier - 1) / 4;
    std::uint32_t inverse = m; // Newton's iteration doubles the correct low bits each round.
    for (int round = 0; round < 5; ++round)
        inverse *= 2 - m * inverse;
    const auto sum = static_cast<std::uint32_t>((power - 1) / 4) * inverse;
    return static_cast<std::uint32_t>(power) * state + sum;
}

TEST(TDieSource, ClosedFormAgreesWithSteppingOneByOne)
{
    // Guards the second reference before it is used for counts too long to step through.
    for (const std::uint32_t start : {0u, 1u, 0xFFFFFFFFu, 3857759583u}) {
        TDieSource die(start);
        for (std::uint64_t steps = 0; steps <= 5000; ++steps) {
            ASSERT_EQ(die.State(), ClosedFormState(start, steps)) << start << " " << steps;
            die.RandomBelow(6);
        }
    }
}

TEST(TDieSource, AdvanceMatchesSteppingOneByOne)
{
    const std::uint64_t stepCounts[] = {0, 1, 2, 3, 4, 7, 8, 63, 64, 65, 1000, 123457, 1 << 20};
    for (const std::uint32_t start : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu, 3857759583u}) {
        for (const std::uint64_t steps : stepCounts) {
            SCOPED_TRACE(testing::Message() << start << " + " << steps);
            TDieSource stepped(start);
            for (std::uint64_t step = 0; step < steps; ++step)
                stepped.RandomBelow(6);
            TDieSource jumped(start);
            jumped.Advance(steps);
            EXPECT_EQ(jumped.State(), stepped.State());
        }
    }
}

TEST(TDieSource, AdvanceMatchesTheClosedFormForAnyDistance)
{
    std::mt19937_64 random(20240601);
    std::vector<std::uint64_t> stepCounts = {2147483647,        2147483648,  0xFFFFFFFF,
                                             0x100000000,       0x100000001, 0xFFFFFFFFFFFFFFFF,
                                             0x8000000000000000};
    for (int i = 0; i < 200; ++i)
        stepCounts.push_back(random() >> (random() % 64));
    for (const std::uint64_t steps : stepCounts) {
        const auto start = static_cast<std::uint32_t>(random());
        TDieSource die(start);
        die.Advance(steps);
        EXPECT_EQ(die.State(), ClosedFormState(start, steps)) << start << " + " << steps;
    }
}

// The generator has the full period 2^32: every state comes back after exactly 2^32 steps, and
// 2^32 - 1 steps undo one step.
TEST(TDieSource, AdvanceOverAWholePeriodReturnsToTheStart)
{
    for (const std::uint32_t start : {0u, 1u, 0xFFFFFFFFu, 3857759583u, 0xDEADBEEFu}) {
        TDieSource die(start);
        die.Advance(std::uint64_t{1} << 32);
        EXPECT_EQ(die.State(), start);

        die.Advance((std::uint64_t{1} << 32) - 1);
        die.RandomBelow(6);
        EXPECT_EQ(die.State(), start);
    }
}

TEST(TDieSource, AdvanceContinuesTheSequence)
{
    TDieSource rolled;
    RollFaces(rolled, 1000);
    TDieSource jumped;
    jumped.Advance(1000);
    EXPECT_EQ(RollFaces(jumped, 50), RollFaces(rolled, 50));
}

} // namespace
