#include "audio/sound_module.h"

#include "audio/sdl_cue_player.h"

extern "C" kvarlin::CuePlayer* kvarlin_open_cue_player(const char* soundDir, void (*pump)()) {
    return new kvarlin::SdlCuePlayer(soundDir, pump);
}
