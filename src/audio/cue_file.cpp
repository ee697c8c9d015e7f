/*
 * Condenses a file's status into a comparable stamp, and corrects chunk lengths in a WAV held in
 * memory. The correction walks the chunks in place and never changes the string's size. The
 * little-endian helpers check no bounds, so their callers first make sure that four bytes are
 * there.
 */
#include "audio/cue_file.h"

#include <algorithm>
#include <cstdint>

namespace kvarlin {
namespace {

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::uint32_t ReadLe32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    }
    return value;
}

void WriteLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A chunk's header: four letters of its kind, then its length in bytes, little-endian.
constexpr std::size_t kChunkHeader = 8;
// "RIFF", the length, then "WAVE".
constexpr std::size_t kRiffHeader = 12;

} // namespace

CueFileStamp CueFileStamp::Of(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool CueFileStamp::operator==(const CueFileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

void FitWavChunksToFile(std::string& wav) {
    if (wav.size() < kRiffHeader || wav.compare(0, 4, "RIFF") != 0) {
        return;
    }
    // `from` must not lie past the end, or the subtraction wraps round.
    const auto held = [&wav](std::size_t from) {
        return static_cast<std::uint32_t>(std::min<std::size_t>(wav.size() - from, UINT32_MAX));
    };
    // This length counts from byte 8: a 100-byte file that claims 4000 is cut to 92.
    if (ReadLe32(wav, 4) > held(8)) {
        WriteLe32(wav, 4, held(8));
    }
    std::size_t at = kRiffHeader;
    while (at + kChunkHeader <= wav.size()) {
        const std::size_t body = at + kChunkHeader;
        std::uint32_t length = ReadLe32(wav, at + 4);
        if (length > held(body)) {
            length = held(body);
            WriteLe32(wav, at + 4, length);
        }
        // Each chunk's body is padded to an even length.
        at = body + length + (length & 1u);
    }
}

} // namespace kvarlin
