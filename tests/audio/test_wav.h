#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kvarlin {

// What a WAV file holds, for writing test cues in any format SDL reads.
struct WavFormat {
    const char* label;
    std::uint16_t tag; // 1: integer PCM, 3: IEEE float
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
};

// The format the player plays in, which a cue in it keeps sample for sample.
inline constexpr WavFormat kGameFormat{"s16 mono 44.1 kHz", 1, 1, 44100, 16};

// A quiet 440 Hz tone of the given length, as a WAV file's bytes (a 44-byte header, then
// the samples).
std::string WavBytes(const WavFormat& format, std::chrono::milliseconds length);
// The samples of that tone in kGameFormat.
std::vector<std::int16_t> ToneSamples(std::chrono::milliseconds length);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
void WriteWav(const std::filesystem::path& path, const WavFormat& format,
              std::chrono::milliseconds length);

// A test with a folder of its own for its cue files, named after the test, removed after it.
class CueFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir_;
};

} // namespace kvarlin
