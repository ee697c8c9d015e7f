// A cue cut off, by the next cue or by the end of the program, leaves no click in what the
// device plays: SDL's disk driver writes the device's output to a file, and the part of it
// above 10 kHz stays under -60 dBFS (a step is broadband: a hard cut reads about -30 dBFS
// there, the cues themselves under -75).
#include "audio/cue_fade.h"
#include "audio/sdl_cue_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace kvarlin {
namespace {

using std::chrono::milliseconds;

const std::filesystem::path kSoundDir = KVARLIN_SOUND_DIR;
constexpr double kRate = SdlCuePlayer::kRate;

// The peak of `samples` above 10 kHz, in dB of full scale: a steep high pass (a windowed
// sinc of 1001 taps, Blackman: the cues' partials at 5-8 kHz are 70 dB down), then the
// largest sample.
double PeakAbove10kHzDb(const std::vector<std::int16_t>& samples) {
    constexpr int kTaps = 1001, kMid = kTaps / 2;
    constexpr double kCut = 10000.0 / kRate; // in cycles a sample
    std::vector<double> taps(kTaps);
    for (int n = 0; n < kTaps; ++n) {
        const double t = n - kMid;
        const double lowPass =
            t == 0 ? 2.0 * kCut
                   : std::sin(2.0 * std::numbers::pi * kCut * t) / (std::numbers::pi * t);
        const double x = 2.0 * std::numbers::pi * n / (kTaps - 1);
        const double blackman = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x);
        taps[static_cast<std::size_t>(n)] = -lowPass * blackman;
    }
    taps[kMid] += 1.0; // all-pass less low-pass
    double peak = 0.0;
    const auto size = static_cast<long>(samples.size());
    for (long n = 0; n < size; ++n) {
        double y = 0.0;
        for (long k = std::max(0L, n + kMid - size + 1); k < kTaps && n + kMid - k >= 0; ++k) {
            y +=
                taps[static_cast<std::size_t>(k)] * samples[static_cast<std::size_t>(n + kMid - k)];
        }
        peak = std::max(peak, std::abs(y));
    }
    return 20.0 * std::log10(std::max(peak, 1e-9) / 32768.0);
}

std::vector<std::int16_t> ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The cue's samples, after its 44-byte header (the synthesiser writes no other chunk).
std::vector<std::int16_t> CueSamples(const char* file) {
    std::vector<std::int16_t> samples = ReadRaw(kSoundDir / file);
    samples.erase(samples.begin(), samples.begin() + 22);
    return samples;
}

// The meter hears a click: new.wav stopped dead after 300 ms reads far above the limit,
// and the same cue whole, or faded out there as the player does, far below it.
TEST(CueCut, TheMeterHearsAHardCut) {
    const std::vector<std::int16_t> cue = CueSamples("new.wav");
    const std::size_t at = static_cast<std::size_t>(0.3 * kRate);
    ASSERT_GT(cue.size(), at + 1000);
    std::vector<std::int16_t> hard(cue.begin(), cue.begin() + static_cast<long>(at));
    hard.resize(cue.size(), 0);
    std::vector<std::int16_t> faded(cue.begin(), cue.begin() + static_cast<long>(at));
    const std::size_t fade = static_cast<std::size_t>(kRate * SdlCuePlayer::kFade.count() / 1000);
    const std::vector<std::int16_t> tail = CutOver(cue, at, {}, fade);
    faded.insert(faded.end(), tail.begin(), tail.end());
    faded.resize(cue.size(), 0);
    const double hardDb = PeakAbove10kHzDb(hard), cueDb = PeakAbove10kHzDb(cue);
    const double fadedDb = PeakAbove10kHzDb(faded);
    std::cout << "above 10 kHz: cut dead " << hardDb << " dBFS, whole " << cueDb
              << " dBFS, faded out " << fadedDb << " dBFS\n";
    EXPECT_GT(hardDb, -40.0);
    EXPECT_LT(cueDb, -60.0);
    EXPECT_LT(fadedDb, -60.0);
}

TEST(CueCut, FadeEndsTheCutCueAndLeavesTheNextAsItIs) {
    const std::vector<std::int16_t> cut(100, 10000);
    const std::vector<std::int16_t> next = {1, 2, 3, 4, 5, 6};
    // Alone: the fade's length, falling from under the cue's level to near silence.
    const std::vector<std::int16_t> alone = CutOver(cut, 50, {}, 10);
    ASSERT_EQ(alone.size(), 10u);
    EXPECT_LT(alone.front(), 10000);
    EXPECT_GT(alone.front(), 9000);
    EXPECT_LT(alone.back(), 300);
    EXPECT_TRUE(std::is_sorted(alone.rbegin(), alone.rend()));
    // Mixed into the next cue, which keeps its start and its length; the fade is the shorter.
    const std::vector<std::int16_t> mixed = CutOver(cut, 50, next, 4);
    ASSERT_EQ(mixed.size(), next.size());
    EXPECT_GT(mixed[0], next[0] + 8000);
    EXPECT_EQ(mixed[4], next[4]);
    // Nothing left of the cut cue: the next one as it is.
    EXPECT_EQ(CutOver(cut, 100, next, 10), next);
    // Sums beyond 16 bits are held at full scale.
    const std::vector<std::int16_t> loud = {32000};
    EXPECT_EQ(CutOver(std::vector<std::int16_t>(4, 32000), 0, loud, 4).front(), 32767);
}

// What the device played while `play` ran, written by SDL's disk driver.
template <typename Play> std::vector<std::int16_t> DeviceOutput(Play play) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kvarlin-cut-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path output = dir / "device.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    play(dir);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::int16_t> samples = ReadRaw(output);
    std::filesystem::remove_all(dir);
    return samples;
}

TEST(CueCut, CueCutOffLeavesNoClickInTheDeviceOutput) {
    struct Case {
        const char* label;
        bool byTheEnd; // by the end of the program, else by the next cue
    };
    for (const Case& c : {Case{"by the next cue", false}, Case{"by the end", true}}) {
        SCOPED_TRACE(c.label);
        const std::vector<std::int16_t> played = DeviceOutput([&](const std::filesystem::path&) {
            int waits = 0;
            SdlCuePlayer player(kSoundDir, [&](milliseconds step) {
                // An Esc 300 ms into the cue.
                std::this_thread::sleep_for(std::min<milliseconds>(step, milliseconds(300)));
                return !c.byTheEnd || ++waits < 2;
            });
            if (c.byTheEnd) {
                player.PlayCue(Cue::NewWord, CueMode::Synchronous);
                EXPECT_EQ(player.DriverName(), "disk");
                return;
            }
            player.PlayCue(Cue::NewWord, CueMode::Asynchronous);
            std::this_thread::sleep_for(milliseconds(300));
            EXPECT_EQ(player.DriverName(), "disk");
            player.PlayCue(Cue::MoveBegins, CueMode::Synchronous);
        });
        // The device played the cue, and from 300 ms on no more than a fade of it.
        ASSERT_GT(played.size(), static_cast<std::size_t>(0.3 * kRate));
        const auto loudest = *std::max_element(played.begin(), played.end());
        EXPECT_GT(loudest, 3000);
        const double above = PeakAbove10kHzDb(played);
        std::cout << c.label << ": the device's output above 10 kHz peaks at " << above
                  << " dBFS\n";
        EXPECT_LT(above, -60.0);
    }
}

} // namespace
} // namespace kvarlin
