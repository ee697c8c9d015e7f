#pragma once

namespace kvarlin {

// The game never talks to the session bus, but Qt does at start-up: its accessibility bridge
// asks the bus for the accessibility bus, and the menu bar asks whether a global menu is
// registered, each with a call that waits for its answer. Called before the application
// object is made, this gives the bus library an address that fails at once in place of a bus
// that would hold the start-up or write into the home folder:
//   - no session bus at all: the library would launch one of its own through dbus-launch;
//   - a bus whose socket takes the connection and never answers: every call would wait.
// A bus that answers the first words of a connection within half a second is left as it is.
void KeepOffSilentBus();

} // namespace kvarlin
