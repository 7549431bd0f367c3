#include "EConvertError.h"
#include "Experiment.h"

#include <gtest/gtest.h>

namespace {

// Alone in its executable, so the process-wide die is fresh however the test is started.
TEST(ProcessDie, StartsAtZeroAndCarriesOverBetweenRuns)
{
    EXPECT_EQ(TDieSource::Process().State(), 0u);
    EXPECT_EQ(&TDieSource::Process(), &TDieSource::Process());

    EXPECT_THROW(RunExperiment("abc"), EConvertError);
    EXPECT_EQ(TDieSource::Process().State(), 0u);

    EXPECT_TRUE(RunExperiment("3").sixSeen);   // faces 1, 1, 6
    EXPECT_FALSE(RunExperiment("3").sixSeen);  // faces 2, 2, 5
    EXPECT_TRUE(RunExperiment("100").sixSeen); // the fourteenth face is a six

    TDieSource sameRolls;
    sameRolls.Advance(106);
    EXPECT_EQ(TDieSource::Process().State(), sameRolls.State());
}

} // namespace
