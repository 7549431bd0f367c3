// The fast run side by side with the roll-by-roll loop at the same counts. The die carries on
// from one iteration to the next, as in the program, so the wait for the first six varies.
#include "Experiment.h"
#include "TDieSource.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

// From this state the first six is the 123rd roll, the longest wait anywhere on the cycle: the
// slowest start for the fast run.
constexpr std::uint32_t kLongestWaitForASix = 3857759583;

// The baseline: every one of the `count` rolls made one after the other, as the program
// describes a run.
bool LiteralRun(std::int32_t count, TDieSource& die)
{
    bool sixSeen = false;
    for (std::int32_t roll = 0; roll < count; ++roll) {
        if (die.RandomBelow(6) + 1 == 6)
            sixSeen = true;
    }
    return sixSeen;
}

void BM_RunExperiment(benchmark::State& state)
{
    const std::string text = std::to_string(state.range(0));
    TDieSource die;
    for (auto _ : state) {
        ExperimentOutcome outcome = RunExperiment(text, die);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["rolls/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RunExperiment)->Arg(1000)->Arg(1000000)->Arg(2147483647);

// The slowest case: every run starts where the first six is furthest away.
void BM_RunExperimentLongestWait(benchmark::State& state)
{
    for (auto _ : state) {
        TDieSource die(kLongestWaitForASix);
        ExperimentOutcome outcome = RunExperiment("2147483647", die);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_RunExperimentLongestWait);

void BM_LiteralRun(benchmark::State& state)
{
    const auto count = static_cast<std::int32_t>(state.range(0));
    TDieSource die;
    for (auto _ : state) {
        bool sixSeen = LiteralRun(count, die);
        benchmark::DoNotOptimize(sixSeen);
    }
    state.counters["rolls/s"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LiteralRun)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
// Seconds per iteration: one is enough to see the ratio at the largest count.
BENCHMARK(BM_LiteralRun)->Arg(2147483647)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
