/*
 * Mixes the fading end of one run of samples into a copy of the next, so neither input changes.
 */
#include "audio/cue_fade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvarlin {

std::vector<std::int16_t> CutOver(std::span<const std::int16_t> cut, std::size_t from,
                                  std::span<const std::int16_t> next, std::size_t fade) {
    from = std::min(from, cut.size());
    // The curve follows `fade`, not the tail: with 3 samples left and a fade of 4, the gains are
    // about 0.90, 0.65 and 0.35. With no tail, `next` comes back unchanged.
    const std::size_t tail = std::min(fade, cut.size() - from);
    std::vector<std::int16_t> out(next.begin(), next.end());
    out.resize(std::max(out.size(), tail), 0);
    for (std::size_t n = 0; n < tail; ++n) {
        // From just under 1 down to just over 0: neither end of the fade is a step.
        const double gain = 0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(n + 1) /
                                                 static_cast<double>(fade + 1));
        const double mixed = out[n] + gain * cut[from + n];
        out[n] = static_cast<std::int16_t>(std::lround(std::clamp(mixed, -32768.0, 32767.0)));
    }
    return out;
}

} // namespace kvarlin
