#pragma once

#include "rules/game.h"

namespace kvarlin {

// The tests' way into the rules' state, to set up what play would take long to reach (a
// band, a counter near its limit). The game itself only reads its state from outside.
struct GameSeam {
    static GameState& StateOf(Game& game) { return game.state_; }
};

} // namespace kvarlin
