#include "TDieSource.h"

namespace {

// Constant-initialised, so its state is 0 before any code of the process runs.
constinit TDieSource processDie{0};

} // namespace

TDieSource& TDieSource::Process()
{
    return processDie;
}

void TDieSource::Advance(std::uint64_t steps)
{
    // One step is the affine map f(x) = a*x + c (mod 2^32). Maps of this form compose into maps
    // of the same form: g(f(x)) = (a_g*a_f)*x + (a_g*c_f + c_g). In particular f(f(x)) has the
    // multiplier a^2 and the increment (a + 1)*c. Going through the bits of `steps` from the
    // lowest, keep the map of 2^k steps (squaring it each round) and fold it into the total
    // whenever bit k is set; all arithmetic wraps modulo 2^32 like the generator's own.
    std::uint32_t stepMultiplier = kMultiplier;
    std::uint32_t stepIncrement = kIncrement;
    std::uint32_t totalMultiplier = 1;
    std::uint32_t totalIncrement = 0;
    for (; steps != 0; steps >>= 1) {
        if (steps & 1) {
            totalMultiplier *= stepMultiplier;
            totalIncrement = totalIncrement * stepMultiplier + stepIncrement;
        }
        stepIncrement = (stepMultiplier + 1) * stepIncrement;
        stepMultiplier *= stepMultiplier;
    }
    state_ = totalMultiplier * state_ + totalIncrement;
}
