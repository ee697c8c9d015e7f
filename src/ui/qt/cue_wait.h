#pragma once

namespace kvarlin {

// What the window does while a cue holds a handler: it repaints and takes every event in
// its turn. The player's input among them is not acted on then: the window holds it (an Esc
// or a close ends the program) until the handler has ended.
void RepaintWhileCuePlays();

} // namespace kvarlin
