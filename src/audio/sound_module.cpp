/*
 * Adapts a plain function pointer to the player's Wait; a null one answers true, so cues play on.
 */
#include "audio/sound_module.h"

#include "audio/sdl_cue_player.h"

extern "C" kvarlin::CuePlayer* kvarlin_open_cue_player(const char* soundDir, KvarlinCueWait wait) {
    return new kvarlin::SdlCuePlayer(soundDir, [wait](std::chrono::milliseconds step) {
        return wait == nullptr || wait(static_cast<int>(step.count()));
    });
}
