#pragma once

#include <cstdint>

namespace kvarlin {

// The game's virtual-key code for a Qt key (Qt::Key), or 0 for keys the game has no code for.
std::uint16_t VirtualKeyOf(int qtKey);

} // namespace kvarlin
