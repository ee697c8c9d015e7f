#pragma once

namespace kvarlin {

// What the window does while a cue holds a handler: for up to `milliseconds` it sleeps until
// an event comes, and takes every event in its turn, repainting. The player's input among
// them is not acted on then: the window holds it (an Esc or a close ends the program) until
// the handler has ended. True when the time has passed; false at once when the program is
// ending, so that the cue stops there.
bool WaitWhileCuePlays(int milliseconds);

} // namespace kvarlin
