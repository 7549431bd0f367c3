// ParseCount side by side with std::from_chars on the same decimal texts, all of which both
// accept. Each iteration converts the whole set.
#include "ParseCount.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

// Keep additions to decimal digits with at most a leading minus, within -2147483648 ...
// 2147483647: std::from_chars takes no leading space or plus sign, and ParseCount throws on a
// value beyond that range, which would end the benchmark.
constexpr std::string_view kTexts[] = {
    "7",         "12",         "100",         "1000",       "65535",      "-42",
    "123456789", "2147483647", "-2147483648", "0000001000", "987654",     "-31337",
    "3",         "1000000",    "-1",          "42424242",   "2000000000", "19"};

void BM_ParseCount(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::string_view text : kTexts) {
            // Makes the compiler treat the text as unknown, so that it cannot work out the
            // conversion of these constants beforehand.
            benchmark::DoNotOptimize(text);
            std::int32_t value = ParseCount(text);
            benchmark::DoNotOptimize(value);
        }
    }
    // Counts texts, not passes: each iteration adds 18 items, so the reported rate is conversions
    // per second.
    state.SetItemsProcessed(state.iterations() * std::size(kTexts));
}
BENCHMARK(BM_ParseCount);

void BM_FromChars(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::string_view text : kTexts) {
            benchmark::DoNotOptimize(text);
            std::int32_t value = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(result);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::size(kTexts));
}
BENCHMARK(BM_FromChars);

} // namespace
