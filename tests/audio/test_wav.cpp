/*
 * Builds WAV cue files in memory and puts them on disk in a folder that lasts for one test.
 * WavBytes is the single source: WriteWav stores its bytes and ToneSamples takes its samples back
 * from behind the header, so a file and the samples a test expects of it cannot drift apart. The
 * fixture must have run SetUp before a test writes into the folder.
 */
#include "test_wav.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace kvarlin {
namespace {

// Appends the low `bytes` bytes of the value, lowest first, as RIFF wants: 44100 in 4 bytes goes
// out as 44 AC 00 00.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

std::string WavBytes(const WavFormat& format, std::chrono::milliseconds length) {
    // Multiplying before dividing keeps lengths under a second; a part frame is dropped. 400 ms at
    // 22050 Hz is 8820 frames.
    const auto frames = static_cast<std::uint32_t>(format.rate * length.count() / 1000);
    const std::uint32_t bytesPerSample = format.bits / 8u;
    const std::uint32_t dataBytes = frames * format.channels * bytesPerSample;
    std::vector<char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF length leaves out its own first 8 bytes: 44 of header less 8 is 36.
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, format.tag, 2);
    Put(out, format.channels, 2);
    Put(out, format.rate, 4);
    Put(out, format.rate * format.channels * bytesPerSample, 4);
    Put(out, format.channels * bytesPerSample, 2);
    Put(out, format.bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    for (std::uint32_t n = 0; n < frames; ++n) {
        const double x = 0.25 * std::sin(2.0 * 3.14159265358979 * 440.0 * n / format.rate);
        for (std::uint16_t c = 0; c < format.channels; ++c) {
            // A float sample goes out as 4 bytes whatever `bits` says, so tag 3 needs 32 bits for
            // the header to agree.
            if (format.tag == 3) {
                const float f = static_cast<float>(x);
                std::uint32_t bits = 0;
                static_assert(sizeof bits == sizeof f);
                std::memcpy(&bits, &f, sizeof f);
                Put(out, bits, 4);
            } else if (format.bits == 8) {
                // 8-bit WAV samples are unsigned around 128; at a quarter of full scale they run
                // from 96 to 160.
                Put(out, static_cast<std::uint32_t>(std::lround(128.0 + 127.0 * x)), 1);
            } else {
                const auto s = static_cast<std::int16_t>(std::lround(32767.0 * x));
                Put(out, static_cast<std::uint16_t>(s), 2);
            }
        }
    }
    return {out.begin(), out.end()};
}

std::vector<std::int16_t> ToneSamples(std::chrono::milliseconds length) {
    const std::string bytes = WavBytes(kGameFormat, length);
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteWav(const std::filesystem::path& path, const WavFormat& format,
              std::chrono::milliseconds length) {
    WriteBytes(path, WavBytes(format, length));
}

void CueFolderTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs running side by side apart; the suite and test names do
    // so within one process.
    dir_ = std::filesystem::temp_directory_path() /
           ("kvarlin-cues-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
            info->name());
    std::filesystem::create_directories(dir_);
}

void CueFolderTest::TearDown() {
    std::filesystem::remove_all(dir_);
}

} // namespace kvarlin
