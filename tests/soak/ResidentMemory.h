#pragma once

#include <cstdint>

// The resident set size of this process in bytes, as the kernel counts it; 0 if unknown.
std::uint64_t ResidentBytes();
