#pragma once

namespace kvarlin {

// The one way a synchronous cue reaches the window's input: its player calls this while the
// cue plays (the sound module, handed it by main; a test's cue). For up to `milliseconds`
// the window sleeps until an event comes, and takes every event in its turn, repainting.
// The player's input among them is not acted on then: the window's gate holds it until the
// game takes input again (the box that follows the cue, or the handler's end). True when
// the time has passed; false at once when the program is ending, so that the cue stops
// there.
bool WaitWhileCuePlays(int milliseconds);

} // namespace kvarlin
