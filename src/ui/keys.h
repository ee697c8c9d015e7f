#pragma once

#include <cstdint>

namespace kvarlin {

// The keys that the handlers act on, by number: the numbers the keys have on Windows, which
// the scenario files also use for keys without a name.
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
