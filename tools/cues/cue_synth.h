#pragma once

#include "rules/cue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvarlin::cues {

inline constexpr int kRate = 44100;

struct CueFile {
    Cue cue;                       // its file: CueFileName(cue)
    std::vector<std::int16_t> pcm; // mono, kRate samples a second
};

// How the synthesiser sums the running phase of its oscillators: in double, as the game's cues
// are made, or in long double, a finer reckoning of the same sounds to hold them against.
enum class PhaseSum { kDouble, kLongDouble };

// The game's eight cues, in the order of kCueNames. Pure arithmetic with no seed or clock: every
// call gives the same samples.
std::vector<CueFile> MakeCues(PhaseSum sum = PhaseSum::kDouble);

// A RIFF WAVE file: 16-bit PCM, mono, kRate.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm);

} // namespace kvarlin::cues
