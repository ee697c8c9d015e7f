/*
 * Hands a cue's wait to the program's one router, which is made here if none exists yet.
 */
#include "ui/input/cue_wait.h"

#include "ui/input/input_router.h"

namespace kvarlin {

bool WaitWhileCuePlays(int milliseconds) {
    return InputRouter::Of().WaitWhileCuePlays(milliseconds);
}

} // namespace kvarlin
