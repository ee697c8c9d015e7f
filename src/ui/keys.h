#pragma once

#include <cstdint>

namespace kvarlin {

// Keys by their Windows virtual-key codes, the game's own names for them.
enum VirtualKey : std::uint16_t {
    kKeyEsc = 27,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyCtrl = 17,
    kKeyF1 = 112,
    kKeyF2 = 113,
    kKeyF3 = 114,
    kKeyF5 = 116,
};

} // namespace kvarlin
