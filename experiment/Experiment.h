#pragma once

#include "TDieSource.h"

#include <cstdint>
#include <string>
#include <string_view>

struct ExperimentOutcome {
    std::int32_t count;
    bool sixSeen;
    std::string message;
};

// One run: converts countText (raising EConvertError before any roll when it does not convert),
// rolls the die `count` times and notes whether a six came. A count of 0 or less rolls nothing.
// The die always ends exactly `count` steps further on, as after a roll-by-roll loop; the message
// is "..." whatever the rolls.
ExperimentOutcome RunExperiment(std::string_view countText,
                                TDieSource& die = TDieSource::Process());
