#pragma once

#include "rules/cue.h"
#include "rules/cue_player.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kvarlin::quiet {

// A cue as the rules asked for it, with its file's name.
struct PlayedCue {
    Cue cue;
    CueMode mode;
    std::string file;
};

// Plays nothing and keeps every cue asked for, in order; `onCue` is called with each, for a
// test that acts while a cue would sound, or prints it.
class RecordingCues final : public CuePlayer {
public:
    void PlayCue(Cue cue, CueMode mode) override {
        played.push_back({cue, mode, std::string(CueFileName(cue))});
        if (onCue) {
            onCue(cue, mode);
        }
    }
    int Count(Cue cue) const {
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [cue](const PlayedCue& p) { return p.cue == cue; }));
    }

    std::vector<PlayedCue> played;
    std::function<void(Cue, CueMode)> onCue;
};

} // namespace kvarlin::quiet
