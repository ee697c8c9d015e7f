#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace kvarlin {

// The nearest integer, halves to the even neighbour (14.5 -> 14, 15.5 -> 16, -2.5 -> -2),
// held at the limits of the 64-bit range.
inline std::int64_t RoundHalfEven(double value) {
    // std::nearbyint rounds in the default mode, to nearest with ties to even.
    const double rounded = std::nearbyint(value);
    constexpr double kLimit = 9.2e18;
    if (!(rounded > -kLimit)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    if (rounded > kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace kvarlin
