#include "rules/random_source.h"

#include <chrono>

namespace kvarlin {

ClockRandom::ClockRandom() {
    Reseed();
}

double ClockRandom::RandomUnit() {
    // The top 53 bits as a fraction: exactly uniform on [0, 1), never 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void ClockRandom::Reseed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::uint64_t>(ticks));
}

} // namespace kvarlin
