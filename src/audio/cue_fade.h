#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kvarlin {

// What the device is given when a cue is cut off: the samples of `cut` from `from` on, faded
// out over `fade` samples along a raised cosine, mixed into the start of `next` (empty when
// no cue follows). The cut-off cue thus ends without a step, and the next one starts at once,
// as it would without the fade. Sums beyond 16 bits are held at full scale.
std::vector<std::int16_t> CutOver(std::span<const std::int16_t> cut, std::size_t from,
                                  std::span<const std::int16_t> next, std::size_t fade);

} // namespace kvarlin
