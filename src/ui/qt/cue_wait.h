#pragma once

namespace kvarlin {

// What the window does while a cue holds a handler: it repaints and handles everything but
// the player's input, which stays queued, in its order, until the handler has ended.
void RepaintWhileCuePlays();

} // namespace kvarlin
