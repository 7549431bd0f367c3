/*
 * Runs counts through RunExperiment and checks the outcome together with the state the die is left
 * in. Short cases use hand-known faces, while longer ones roll a second die from the same start
 * with LiteralRun and compare both. For the largest count, Advance supplies the expected state
 * instead. The die is passed by the caller and keeps its state between calls, so the order of runs
 * on one die decides which faces each sees.
 */
#include "Experiment.h"

#include "EConvertError.h"
#include "LiteralRun.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(RunExperiment, FreshDieRunsAsTheFacesSay)
{
    TDieSource die;
    EXPECT_FALSE(RunExperiment("2", die).sixSeen); // faces 1, 1

    TDieSource other;
    EXPECT_TRUE(RunExperiment("3", other).sixSeen);  // faces 1, 1, 6
    // The same text gives the opposite answer because this run continues with rolls four to six.
    EXPECT_FALSE(RunExperiment("3", other).sixSeen); // faces 2, 2, 5
}

TEST(RunExperiment, FailedConversionRollsNothing)
{
    TDieSource die;
    EXPECT_THROW(RunExperiment("abc", die), EConvertError);
    EXPECT_THROW(RunExperiment("3 ", die), EConvertError);
    // Conversion has to finish before the first roll, otherwise a rejected text would shift every
    // later result.
    EXPECT_EQ(die.State(), 0u);
    EXPECT_TRUE(RunExperiment("3", die).sixSeen);
}

TEST(RunExperiment, CountsOfZeroOrLessRollNothing)
{
    for (const char* text : {"0", "-0", "-1", "-2147483648", "$FFFFFFFF", "$80000000"}) {
        SCOPED_TRACE(text);
        // A non-zero start also exposes a die that was reset to 0 rather than left alone.
        TDieSource die(12345);
        const ExperimentOutcome outcome = RunExperiment(text, die);
        EXPECT_LE(outcome.count, 0);
        EXPECT_FALSE(outcome.sixSeen);
        EXPECT_EQ(outcome.message, "...");
        EXPECT_EQ(die.State(), 12345u);
    }
}

TEST(RunExperiment, ReportsTheConvertedCountAndTheSameMessageEitherWay)
{
    TDieSource die;
    const ExperimentOutcome noSix = RunExperiment("  +0x2", die);
    EXPECT_EQ(noSix.count, 2);
    EXPECT_FALSE(noSix.sixSeen);
    EXPECT_EQ(noSix.message, "...");

    // Two rolls are used up, so the first roll here is the six, yet the count reported stays 1000.
    const ExperimentOutcome six = RunExperiment("1000", die);
    EXPECT_EQ(six.count, 1000);
    EXPECT_TRUE(six.sixSeen);
    EXPECT_EQ(six.message, "...");
}

TEST(RunExperiment, LongestWaitEndsOnTheLastRoll)
{
    TDieSource shortOfIt(kLongestWaitForASix);
    EXPECT_FALSE(RunExperiment("122", shortOfIt).sixSeen);
    TDieSource endingOnIt(kLongestWaitForASix);
    EXPECT_TRUE(RunExperiment("123", endingOnIt).sixSeen);
}

// Number of rolls up to and including the n-th six from `start`, by rolling.
std::int32_t RollsToSix(std::uint32_t start, int nth)
{
    TDieSource die(start);
    std::int32_t rolls = 0;
    // The increment runs after the body, so the roll that shows the last wanted six is counted:
    // from state 0, nth 1 gives 3 and nth 2 gives 14.
    for (int sixes = 0; sixes < nth; ++rolls) {
        if (die.RandomBelow(6) == 5)
            ++sixes;
    }
    return rolls;
}

void ExpectSameAsLiteralRun(std::uint32_t start, std::int32_t count)
{
    SCOPED_TRACE(testing::Message() << "state " << start << ", count " << count);
    TDieSource literal(start);
    const bool literalSix = LiteralRun(count, literal);

    TDieSource fast(start);
    const ExperimentOutcome outcome = RunExperiment(std::to_string(count), fast);
    EXPECT_EQ(outcome.count, count);
    EXPECT_EQ(outcome.sixSeen, literalSix);
    // A run that stopped at its first six would still report the right flag; only the state shows
    // that the remaining rolls were accounted for.
    EXPECT_EQ(fast.State(), literal.State());
}

TEST(RunExperiment, MatchesTheLiteralRunForManyCountsAndStates)
{
    std::mt19937 random(7);
    std::vector<std::uint32_t> starts = {0,          1,          0x7FFFFFFF,
                                         0x80000000, 0xFFFFFFFF, kLongestWaitForASix};
    for (int i = 0; i < 8; ++i)
        starts.push_back(random());

    for (const std::uint32_t start : starts) {
        // INT32_MIN is written as a subtraction because 2147483648 does not fit an int.
        std::vector<std::int32_t> counts = {0, -1, -2147483647 - 1, 1000, 1000000, 4194305};
        for (std::int32_t count = 1; count <= 130; ++count)
            counts.push_back(count);
        // Around the first six, and ending exactly on the second and the third.
        const std::int32_t firstSix = RollsToSix(start, 1);
        // If the very first roll is a six, firstSix - 1 is 0 and tests an empty run.
        counts.insert(counts.end(), {firstSix - 1, firstSix, firstSix + 1, RollsToSix(start, 2),
                                     RollsToSix(start, 3)});
        for (int i = 0; i < 20; ++i)
            counts.push_back(static_cast<std::int32_t>(random() % 200000));

        for (const std::int32_t count : counts)
            ExpectSameAsLiteralRun(start, count);
    }
}

// Too long to roll through here; the die must still end where Advance puts it, which in turn is
// checked against the closed form of the generator.
TEST(RunExperiment, LargestCountEndsWhereTheDieWouldAfterEveryRoll)
{
    for (const std::uint32_t start : {0u, 0xFFFFFFFFu, kLongestWaitForASix}) {
        SCOPED_TRACE(start);
        TDieSource die(start);
        const ExperimentOutcome outcome = RunExperiment("2147483647", die);
        EXPECT_EQ(outcome.count, 2147483647);
        // No state waits longer than 123 rolls, so a six is certain here.
        EXPECT_TRUE(outcome.sixSeen);

        TDieSource expected(start);
        expected.Advance(2147483647);
        EXPECT_EQ(die.State(), expected.State());
    }
}

} // namespace
