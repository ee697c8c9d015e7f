// The eight cues that the build makes with kvarlin-cues and lays in sound/ beside the game.
#include "loudness.h"
#include "rules/cue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using kvarlin::Cue;
using kvarlin::CueFileName;

const std::filesystem::path kSoundDir = KVARLIN_SOUND_DIR;

struct CueLimit {
    Cue cue;
    double maxSeconds;
};

// Each cue is short, since a synchronous one holds the game while it sounds. The ones heard
// most often are held shortest: WordSolved after every solved word, NothingLeft on every click
// on a spent word, and NewRank three times a game.
constexpr CueLimit kCues[] = {
    {Cue::NewWord, 1.0},     {Cue::MoveBegins, 0.5}, {Cue::LetterOpens, 0.35},
    {Cue::NothingLeft, 0.7}, {Cue::WrongWord, 1.2},  {Cue::Bankrupt, 1.2},
    {Cue::WordSolved, 1.0},  {Cue::NewRank, 1.8},
};
static_assert(std::size(kCues) == kvarlin::kCueNames.size(), "a cue without its limit");

// The cues of a failure and of a reward, compared by their loudness below.
constexpr Cue kFailureCues[] = {Cue::NothingLeft, Cue::WrongWord, Cue::Bankrupt};
constexpr Cue kRewardCues[] = {Cue::LetterOpens, Cue::WordSolved, Cue::NewRank};

std::string FileOf(Cue cue) {
    return std::string(CueFileName(cue));
}

// -1 dBFS of full scale (32768): 32768 * 10^(-1/20) = 29204.6.
constexpr int kMaxPeak = 29204;
// -30 dBFS: quieter than this would not be heard over the room.
constexpr int kMinPeak = 1036;
// A sound that starts or ends further from zero than 1 % of full scale clicks.
constexpr int kMaxEdge = 328;

std::vector<std::int16_t> LoadSamples(const std::filesystem::path& path) {
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    if (SDL_LoadWAV(path.string().c_str(), &wav, &data, &size) == nullptr) {
        ADD_FAILURE() << "SDL_LoadWAV(" << path << "): " << SDL_GetError();
        return {};
    }
    EXPECT_EQ(wav.freq, 44100);
    EXPECT_EQ(wav.format, AUDIO_S16LSB);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(size % 2, 0u);
    std::vector<std::int16_t> samples(size / 2);
    std::memcpy(samples.data(), data, samples.size() * 2);
    SDL_FreeWAV(data);
    return samples;
}

std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CueFiles, EachLoadsAndKeepsItsFormatLengthAndLevel) {
    for (const CueLimit& cue : kCues) {
        SCOPED_TRACE(FileOf(cue.cue));
        const std::vector<std::int16_t> samples = LoadSamples(kSoundDir / FileOf(cue.cue));
        ASSERT_FALSE(samples.empty());
        const double seconds = static_cast<double>(samples.size()) / 44100.0;
        EXPECT_LE(seconds, cue.maxSeconds);
        EXPECT_GE(seconds, 0.05);
        int peak = 0;
        for (std::int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_LE(peak, kMaxPeak);
        EXPECT_GE(peak, kMinPeak);
        EXPECT_LE(std::abs(static_cast<int>(samples.front())), kMaxEdge);
        EXPECT_LE(std::abs(static_cast<int>(samples.back())), kMaxEdge);
    }
}

kvarlin::cues::Loudness LoudnessOf(Cue cue) {
    const std::vector<std::int16_t> samples = LoadSamples(kSoundDir / FileOf(cue));
    std::vector<double> x(samples.size());
    std::transform(samples.begin(), samples.end(), x.begin(),
                   [](std::int16_t s) { return s / 32768.0; });
    const kvarlin::cues::Loudness l = kvarlin::cues::MeasureLoudness({x}, 44100.0);
    std::cout << FileOf(cue) << ": " << l.momentary << " LUFS momentary, " << l.integrated
              << " LUFS integrated\n";
    return l;
}

// The cues sound as loud as the desktop's own event sounds: a mono cue on stereo speakers
// comes out 3 dB louder than its file reads, and as heard the cues' median is within 2 LU of
// the freedesktop sounds' median as heard, -21.7 LUFS momentary (tools/cues/README.md), so
// as files it lies from -26.7 to -22.7; no cue as heard is over -17 LUFS, far under the
// loudest desktop sound (-4.6). A miss must not sound bigger than a win: each failure cue is
// at least 2 LU under each reward cue, by its loudest 400 ms and integrated (a cue shorter
// than 400 ms is one block, which stands for both).
TEST(CueFiles, AtDesktopLoudnessWithFailuresUnderRewards) {
    std::vector<double> momentary;
    for (const CueLimit& cue : kCues) {
        SCOPED_TRACE(FileOf(cue.cue));
        momentary.push_back(LoudnessOf(cue.cue).momentary);
        EXPECT_LE(momentary.back(), -20.0);
    }
    std::sort(momentary.begin(), momentary.end());
    ASSERT_EQ(momentary.size(), 8u);
    const double median = (momentary[3] + momentary[4]) / 2.0;
    EXPECT_GE(median, -26.7);
    EXPECT_LE(median, -22.7);
    for (const Cue failure : kFailureCues) {
        const kvarlin::cues::Loudness f = LoudnessOf(failure);
        for (const Cue reward : kRewardCues) {
            SCOPED_TRACE(FileOf(failure) + " against " + FileOf(reward));
            const kvarlin::cues::Loudness r = LoudnessOf(reward);
            EXPECT_LE(f.momentary, r.momentary - 2.0);
            EXPECT_LE(f.integrated, r.integrated - 2.0);
        }
    }
}

TEST(CueFiles, SynthesiserWritesTheSameBytesEveryRun) {
    const auto base = std::filesystem::temp_directory_path() /
                      ("kvarlin-cues-determinism-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    const std::filesystem::path runs[] = {base / "first", base / "second"};
    for (const auto& dir : runs) {
        const std::string command =
            std::string("\"") + KVARLIN_CUES_TOOL + "\" \"" + dir.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::set<std::string> expected;
    for (const CueLimit& cue : kCues) {
        expected.insert(FileOf(cue.cue));
    }
    for (const auto& dir : runs) {
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            written.insert(entry.path().filename().string());
        }
        EXPECT_EQ(written, expected) << dir;
    }
    for (const CueLimit& cue : kCues) {
        const std::string file = FileOf(cue.cue);
        SCOPED_TRACE(file);
        const std::vector<char> first = ReadBytes(runs[0] / file);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, ReadBytes(runs[1] / file));
        // The build's own run gave the same, too.
        EXPECT_EQ(first, ReadBytes(kSoundDir / file));
    }
    std::filesystem::remove_all(base);
}

} // namespace
