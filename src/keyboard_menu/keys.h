#pragma once

#include <cstdint>

namespace kvarlin {

// The keys that the key handlers read, by number: the numbers the keys have on Windows,
// which the scenario files also use for keys without a name.
enum VirtualKey : std::uint16_t {
    kKeyCtrl = 17,
    kKeyEsc = 27,
    kKeyLeft = 37,
    kKeyRight = 39,
    kKeyF2 = 113,
    kKeyF3 = 114,
    kKeyF5 = 116,
};

} // namespace kvarlin
