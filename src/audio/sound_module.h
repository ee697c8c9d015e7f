#pragma once

#include "rules/cue_player.h"

// The SDL cue player is also built as a module of its own, "kvarlin-sound.so" beside the
// program, which the game loads when it plays its first cue: the sound libraries then
// cost the window's start nothing.
extern "C" {

// The one entry point of the module: a cue player for the cues in `soundDir`, with `wait`
// called while a synchronous cue plays (SdlCuePlayer's Wait, in milliseconds). The caller
// owns the player (delete it).
using KvarlinCueWait = bool (*)(int milliseconds);
using KvarlinOpenCuePlayer = kvarlin::CuePlayer* (*)(const char* soundDir, KvarlinCueWait wait);
kvarlin::CuePlayer* kvarlin_open_cue_player(const char* soundDir, KvarlinCueWait wait);
}

namespace kvarlin {
inline constexpr char kSoundModuleFile[] = "kvarlin-sound.so";
inline constexpr char kSoundModuleEntry[] = "kvarlin_open_cue_player";
} // namespace kvarlin
