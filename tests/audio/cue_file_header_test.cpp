#include "audio/cue_file.h"
#include "test_wav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kvarlin {
namespace {

using std::chrono::milliseconds;

// The 44-byte header that WavBytes writes: "RIFF" and its length, "WAVE", the "fmt " chunk
// (16 bytes from byte 20: format, channels, rate, bytes a second, block, bits), then "data"
// at 36 and its length at 40.
void Put16(std::string& wav, std::size_t at, std::uint16_t value) {
    wav[at] = static_cast<char>(value & 0xFF);
    wav[at + 1] = static_cast<char>(value >> 8);
}
void Put32(std::string& wav, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        wav[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}
std::uint32_t Get32(const std::string& wav, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{static_cast<unsigned char>(wav[at + i])} << (8 * i);
    }
    return value;
}

// An IMA ADPCM file of `blocks` blocks of 256 bytes, 505 frames each, mono at 8 kHz.
std::string ImaAdpcm(std::size_t blocks) {
    std::string wav = WavBytes({"u8 mono 8 kHz", 1, 1, 8000, 8}, milliseconds(0));
    wav.resize(36);
    Put32(wav, 16, 20); // the fmt chunk grows by the extension's size and frames a block
    Put16(wav, 20, 0x11);
    Put16(wav, 32, 256);
    Put16(wav, 34, 4);
    wav += std::string("\x02\x00\xF9\x01", 4); // 2 bytes follow: 505 frames a block
    wav += "data";
    wav += std::string(4, '\0');
    Put32(wav, wav.size() - 4, static_cast<std::uint32_t>(blocks * 256));
    wav += std::string(blocks * 256, '\x37');
    Put32(wav, 4, static_cast<std::uint32_t>(wav.size() - 8));
    return wav;
}

struct Case {
    const char* what;
    std::function<std::string()> make;
    bool decoded;
};

TEST(FitForWavReader, DecodesOnlyWhatTheHeaderShowsPlayableAndShortEnough) {
    const WavFormat kU8At8k{"u8 mono 8 kHz", 1, 1, 8000, 8};
    const auto edited = [](WavFormat format, milliseconds length,
                           std::function<void(std::string&)> edit) {
        return [=] {
            std::string wav = WavBytes(format, length);
            edit(wav);
            return wav;
        };
    };
    const auto plain = [](WavFormat format, milliseconds length) {
        return [=] { return WavBytes(format, length); };
    };
    const Case cases[] = {
        {"the game's own format", plain(kGameFormat, milliseconds(100)), true},
        {"u8 stereo 22.05 kHz", plain({"u8 stereo", 1, 2, 22050, 8}, milliseconds(100)), true},
        {"float mono 8 kHz", plain({"float mono", 3, 1, 8000, 32}, milliseconds(100)), true},
        {"8 channels at 192 kHz", plain({"s16 8ch", 1, 8, 192000, 16}, milliseconds(5)), true},
        // 10 s at 8 kHz is 80,000 frames of one byte: the longest cue, and one frame more.
        {"exactly the longest cue", plain(kU8At8k, milliseconds(10000)), true},
        {"one frame over the longest cue",
         [&] {
             std::string wav = WavBytes(kU8At8k, milliseconds(10000)) + '\x80';
             Put32(wav, 40, 80001);
             Put32(wav, 4, static_cast<std::uint32_t>(wav.size() - 8));
             return wav;
         },
         false},
        // Without "RIFF" and its length the file starts at "WAVE", as the 303-byte new.wav did.
        {"no RIFF header", [&] { return WavBytes(kGameFormat, milliseconds(100)).substr(8); },
         false},
        {"RIFX", edited(kGameFormat, milliseconds(100), [](std::string& w) { w[3] = 'X'; }), false},
        {"not WAVE", edited(kGameFormat, milliseconds(100), [](std::string& w) { w[8] = 'A'; }),
         false},
        {"no fmt chunk",
         edited(kGameFormat, milliseconds(100), [](std::string& w) { w[15] = 'X'; }), false},
        {"no data chunk",
         edited(kGameFormat, milliseconds(100), [](std::string& w) { w[39] = 'X'; }), false},
        {"no channels",
         edited(kGameFormat, milliseconds(100), [](std::string& w) { Put16(w, 22, 0); }), false},
        {"nine channels",
         edited(kGameFormat, milliseconds(100), [](std::string& w) { Put16(w, 22, 9); }), false},
        {"7999 Hz",
         edited(kGameFormat, milliseconds(100), [](std::string& w) { Put32(w, 24, 7999); }), false},
        {"192001 Hz",
         edited(kGameFormat, milliseconds(100), [](std::string& w) { Put32(w, 24, 192001); }),
         false},
        {"no block",
         edited(kGameFormat, milliseconds(100), [](std::string& w) { Put16(w, 32, 0); }), false},
        {"0 bits", edited(kGameFormat, milliseconds(100), [](std::string& w) { Put16(w, 34, 0); }),
         false},
        {"MP3 inside",
         edited(kGameFormat, milliseconds(100), [](std::string& w) { Put16(w, 20, 0x55); }), false},
        {"no sample", plain(kGameFormat, milliseconds(0)), false},
        // One byte of 16-bit samples: less than a frame.
        {"half a frame", [] { return WavBytes(kGameFormat, milliseconds(0)) + 'x'; }, false},
        {"IMA ADPCM, 20 blocks (1.26 s)", [] { return ImaAdpcm(20); }, true},
        // 159 blocks of 505 frames: 80,295 frames at 8 kHz, over 10 s.
        {"IMA ADPCM, 159 blocks (10.04 s)", [] { return ImaAdpcm(159); }, false},
        {"IMA ADPCM without frames a block",
         [] {
             std::string wav = ImaAdpcm(2);
             Put32(wav, 16, 16);
             wav.erase(36, 4);
             return wav;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string wav = c.make();
        EXPECT_EQ(FitForWavReader(wav, kLongestCue), c.decoded);
    }
}

// Lengths that claim more than the file holds are cut to it, and the file is then read:
// the reader reserves no more than the file.
TEST(FitForWavReader, LengthsThatClaimMoreThanTheFileAreCutToIt) {
    std::string wav = WavBytes(kGameFormat, milliseconds(100)); // 4410 frames, 8820 bytes
    Put32(wav, 4, 0xFFFFFFF0);
    Put32(wav, 40, 0xFFFFFFF0);
    EXPECT_TRUE(FitForWavReader(wav, kLongestCue));
    EXPECT_EQ(Get32(wav, 4), 36u + 8820u);
    EXPECT_EQ(Get32(wav, 40), 8820u);
}

} // namespace
} // namespace kvarlin
