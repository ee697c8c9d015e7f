// kvarlin-loudness RATE CHANNELS: reads 32-bit float samples (interleaved, this machine's byte
// order, as `sox FILE -t f32 -` writes them) from standard input and prints their momentary
// and integrated loudness by BS.1770, in LUFS.
// kvarlin-loudness --filters RATE: prints the two K-weighting filters at RATE, b0 b1 b2 a1 a2.

#include "loudness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--filters") == 0) {
        for (const auto& f : kvarlin::cues::KWeighting(std::atof(argv[2]))) {
            std::printf("%.14f %.14f %.14f %.14f %.14f\n", f.b0, f.b1, f.b2, f.a1, f.a2);
        }
        return 0;
    }
    if (argc != 3 || std::atof(argv[1]) <= 0.0 || std::atoi(argv[2]) <= 0) {
        std::fputs("usage: kvarlin-loudness RATE CHANNELS < samples.f32\n"
                   "       kvarlin-loudness --filters RATE\n",
                   stderr);
        return 2;
    }
    const double rate = std::atof(argv[1]);
    const auto count = static_cast<std::size_t>(std::atoi(argv[2]));
    std::vector<std::vector<double>> channels(count);
    std::vector<float> frame(count);
    while (std::fread(frame.data(), sizeof(float), count, stdin) == count) {
        for (std::size_t c = 0; c < count; ++c) {
            channels[c].push_back(frame[c]);
        }
    }
    const kvarlin::cues::Loudness l = kvarlin::cues::MeasureLoudness(channels, rate);
    std::printf("%.2f %.2f\n", l.momentary, l.integrated);
    return 0;
}
