#pragma once

#include <array>
#include <vector>

// Loudness by ITU-R BS.1770-4: each channel K-weighted (a high shelf, then a high pass), the
// mean square over 400 ms blocks summed over the channels (each of the first three weighted
// 1), in LUFS: -0.691 + 10 log10 of that.
namespace kvarlin::cues {

struct Biquad {
    double b0, b1, b2, a1, a2; // a0 = 1
};

// The two K-weighting filters at `rate`, from the analogue prototype that the standard's
// coefficients come from: at 48 kHz they are the standard's own.
std::array<Biquad, 2> KWeighting(double rate);

struct Loudness {
    double momentary;  // the loudest 400 ms, in any position
    double integrated; // the 400 ms blocks 100 ms apart, gated at -70 LUFS and 10 LU below
};

// `channels` hold the samples of each channel, full scale 1.0, at `rate`. A sound shorter than
// 400 ms is measured in one block of 400 ms, silence after it, which stands for both.
Loudness MeasureLoudness(const std::vector<std::vector<double>>& channels, double rate);

} // namespace kvarlin::cues
