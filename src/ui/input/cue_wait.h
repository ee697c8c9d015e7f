#pragma once

namespace kvarlin {

// What the window does while a cue holds a handler: for up to `milliseconds` it sleeps until
// an event comes, and takes every event in its turn, repainting. The player's input among
// them is not acted on then: the window's gate holds it until the game takes input again (the
// box that follows the cue, or the handler's end). True when the time has passed; false at
// once when the program is ending, so that the cue stops there.
bool WaitWhileCuePlays(int milliseconds);

} // namespace kvarlin
