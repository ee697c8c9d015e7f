#pragma once

#include "rules/cue.h"

namespace kvarlin {

enum class CueMode { Synchronous, Asynchronous };

// Plays one of the eight cues (rules/cue.h) from the sound directory beside the program. A
// new cue stops one still sounding; a missing cue is silence. Nothing comes back either way.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    // Synchronous: returns when the cue has ended. Asynchronous: returns at once.
    virtual void PlayCue(Cue cue, CueMode mode) = 0;
};

} // namespace kvarlin
