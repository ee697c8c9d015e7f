#pragma once

#include <cstdint>

namespace kvarlin {

// The game's number for a Qt key (Qt::Key) that its key handlers read, or 0 for any other.
// F1 is the menu item's shortcut and needs no number.
std::uint16_t VirtualKeyOf(int qtKey);

} // namespace kvarlin
