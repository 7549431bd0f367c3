#include "Experiment.h"

#include "ParseCount.h"

ExperimentOutcome RunExperiment(std::string_view countText, TDieSource& die)
{
    const std::int32_t count = ParseCount(countText);

    // Rolling on after the first six changes nothing but the die's state, so roll only until
    // then and jump the state over the rest. From any state of this generator a six comes within
    // at most 123 rolls, so even a count of 2147483647 takes well under a microsecond.
    bool sixSeen = false;
    std::int32_t rolled = 0;
    while (rolled < count && !sixSeen) {
        sixSeen = die.RandomBelow(6) + 1 == 6;
        ++rolled;
    }
    if (rolled < count)
        die.Advance(static_cast<std::uint64_t>(count - rolled));

    // Both outcomes show the same text.
    return {count, sixSeen, "..."};
}
