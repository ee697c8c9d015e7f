/*
 * Turns samples into two loudness figures. Each channel runs through the two filters that
 * KWeighting builds for the rate, and its squares go into one running total shared by the
 * channels. A block's mean square is then the difference of two entries of that total, so the
 * loudest position can be sought sample by sample at little cost. Averages are taken over mean
 * squares, and Lufs turns them into decibels only for the gates and the result.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace kvarlin::cues {
namespace {

// The prototype of the K-weighting (the values that libebur128 and the literature derive
// from the standard's 48 kHz coefficients): a shelf of +4 dB around 1.68 kHz, and a second
// order high pass at 38 Hz.
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

constexpr double kBlockSeconds = 0.4;
constexpr double kStepSeconds = 0.1; // blocks overlap by 75 %
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;

// Silence gives minus infinity, which no gate lets through, rather than a logarithm of zero.
double Lufs(double meanSquare) {
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare)
                            : -std::numeric_limits<double>::infinity();
}

std::vector<double> Filter(const std::vector<double>& in, const Biquad& f) {
    std::vector<double> out(in.size());
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (std::size_t n = 0; n < in.size(); ++n) {
        const double y = f.b0 * in[n] + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = in[n];
        y2 = y1;
        y1 = y;
        out[n] = y;
    }
    return out;
}

} // namespace

std::array<Biquad, 2> KWeighting(double rate) {
    // The tangent warps the corner frequency so that it stays in place after the bilinear
    // transform.
    double k = std::tan(std::numbers::pi * kShelfHz / rate);
    const double vh = std::pow(10.0, kShelfGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / kShelfQ + k * k;
    // The shelf's gain is 1 at 0 Hz and vh, about 1.585, at half the rate.
    const Biquad shelf{(vh + vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0,
                       (vh - vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                       (1.0 - k / kShelfQ + k * k) / a0};
    k = std::tan(std::numbers::pi * kHighPassHz / rate);
    a0 = 1.0 + k / kHighPassQ + k * k;
    // The numerator is not divided by a0, unlike the shelf's.
    const Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0,
                          (1.0 - k / kHighPassQ + k * k) / a0};
    return {shelf, highPass};
}

Loudness MeasureLoudness(const std::vector<std::vector<double>>& channels, double rate) {
    const auto block = static_cast<std::size_t>(std::lround(kBlockSeconds * rate));
    const auto step = static_cast<std::size_t>(std::lround(kStepSeconds * rate));
    std::size_t length = 0;
    for (const auto& channel : channels) {
        length = std::max(length, channel.size());
    }
    length = std::max(length, block); // a short sound: one block, silence after it
    // energy[n]: the K-weighted squares of the first n samples, summed over the channels.
    std::vector<double> energy(length + 1, 0.0);
    const std::array<Biquad, 2> k = KWeighting(rate);
    // Each channel is copied, since it is padded to the common length and filtered in place.
    for (std::vector<double> x : channels) {
        x.resize(length, 0.0);
        x = Filter(Filter(x, k[0]), k[1]);
        double sum = 0.0;
        for (std::size_t n = 0; n < length; ++n) {
            sum += x[n] * x[n];
            energy[n + 1] += sum;
        }
    }
    const auto meanSquare = [&](std::size_t start) {
        return (energy[start + block] - energy[start]) / static_cast<double>(block);
    };
    double loudest = 0.0;
    // The sum on the left keeps the unsigned arithmetic from wrapping; length is at least block,
    // so one position is always measured.
    for (std::size_t start = 0; start + block <= length; ++start) {
        loudest = std::max(loudest, meanSquare(start));
    }
    std::vector<double> blocks;
    // At 48 kHz a block is 19200 samples and a step 4800: one second gives starts 0 to 28800,
    // seven blocks. A tail too short for a block is left out.
    for (std::size_t start = 0; start + block <= length; start += step) {
        if (Lufs(meanSquare(start)) > kAbsoluteGate) {
            blocks.push_back(meanSquare(start));
        }
    }
    const auto mean = [](const std::vector<double>& values, double above) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double v : values) {
            if (Lufs(v) > above) {
                sum += v;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    // Blocks at -20 and -40 LUFS average about -23, so the gate lies near -33 and only the first
    // counts. With no blocks left, both means are 0 and the result is minus infinity.
    const double relative = Lufs(mean(blocks, kAbsoluteGate)) + kRelativeGate;
    return {Lufs(loudest), Lufs(mean(blocks, relative))};
}

} // namespace kvarlin::cues
