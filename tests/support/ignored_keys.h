#pragma once

#include <cstdint>

namespace kvarlin::quiet {

// Keys that the game's key handlers do not read, by their numbers on Windows (as ui/keys.h
// numbers the keys they read): the scenario files name them, and random play presses them,
// to show that nothing happens.
enum IgnoredKey : std::uint16_t {
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyUp = 38,
    kKeyDown = 40,
    kKeyF1 = 112,
};

} // namespace kvarlin::quiet
