#include "audio/sdl_cue_player.h"

namespace kvarlin {

// Placeholder until the SDL back end lands: every cue is silence.
SdlCuePlayer::SdlCuePlayer(std::filesystem::path soundDir, Pump pump)
    : soundDir_(std::move(soundDir)), pump_(std::move(pump)) {}

SdlCuePlayer::~SdlCuePlayer() = default;

void SdlCuePlayer::PlayCue(std::string_view /*fileName*/, CueMode /*mode*/) {}

} // namespace kvarlin
