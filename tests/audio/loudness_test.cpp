// The BS.1770 loudness that sets the cues' levels and that measure-cues reports, against the
// standard: its filter coefficients at 48 kHz, and its reference tone.
#include "loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using kvarlin::cues::MeasureLoudness;

// A 997 Hz sine of the given peak level and length.
std::vector<double> Sine(double rate, double peakDbfs, double seconds) {
    std::vector<double> x(static_cast<std::size_t>(std::lround(rate * seconds)));
    const double amplitude = std::pow(10.0, peakDbfs / 20.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        x[n] = amplitude * std::sin(2.0 * std::numbers::pi * 997.0 * static_cast<double>(n) / rate);
    }
    return x;
}

// BS.1770-4, tables 1 and 2: the shelf and the high pass at 48 kHz.
TEST(Loudness, FiltersAt48kHzAreTheStandards) {
    const auto k = kvarlin::cues::KWeighting(48000.0);
    const double shelf[] = {1.53512485958697, -2.69169618940638, 1.19839281085285,
                            -1.69065929318241, 0.73248077421585};
    const double highPass[] = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    const double* expected[] = {shelf, highPass};
    for (std::size_t f = 0; f < 2; ++f) {
        SCOPED_TRACE(f == 0 ? "shelf" : "high pass");
        const double got[] = {k[f].b0, k[f].b1, k[f].b2, k[f].a1, k[f].a2};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(got[i], expected[f][i], 1e-12) << "coefficient " << i;
        }
    }
}

TEST(Loudness, ReadsTheStandardsTonesAndGates) {
    struct Case {
        const char* label;
        double rate;
        std::vector<std::vector<double>> channels;
        double momentary, integrated;
    };
    // A 997 Hz sine at -20 dBFS peak in one channel: -20 - 3.01 (its mean square is half the
    // peak's) = -23.01, at any rate; in two channels the powers add, +3.01. Shorter than
    // 400 ms (200 ms): one block, half of it silent, -3.01 more. Loud for 2 s, then 2 s at
    // -60 dBFS: the quiet blocks fall under the relative gate and count for nothing
    // integrated, but the three blocks that straddle the change (3/4, 1/2 and 1/4 loud) do:
    // (17 + 1.5) / 20 of the loud power, 10 log10(0.925) = -0.34.
    std::vector<double> loudThenQuiet = Sine(48000.0, -20.0, 2.0);
    for (double x : Sine(48000.0, -60.0, 2.0)) {
        loudThenQuiet.push_back(x);
    }
    const Case cases[] = {
        {"mono 48 kHz", 48000.0, {Sine(48000.0, -20.0, 3.0)}, -23.01, -23.01},
        {"mono 44.1 kHz", 44100.0, {Sine(44100.0, -20.0, 3.0)}, -23.01, -23.01},
        {"stereo 48 kHz",
         48000.0,
         {Sine(48000.0, -20.0, 3.0), Sine(48000.0, -20.0, 3.0)},
         -20.0,
         -20.0},
        {"200 ms", 44100.0, {Sine(44100.0, -20.0, 0.2)}, -26.02, -26.02},
        {"loud, then quiet", 48000.0, {loudThenQuiet}, -23.01, -23.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto l = MeasureLoudness(c.channels, c.rate);
        EXPECT_NEAR(l.momentary, c.momentary, 0.05);
        EXPECT_NEAR(l.integrated, c.integrated, 0.05);
    }
}

} // namespace
