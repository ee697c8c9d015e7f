#include "audio/cue_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kvarlin {
namespace {

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::uint16_t ReadLe16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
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

// The wave formats of the "fmt " chunk that the reader decodes.
constexpr std::uint16_t kPcm = 0x0001;
constexpr std::uint16_t kMsAdpcm = 0x0002;
constexpr std::uint16_t kFloat = 0x0003;
constexpr std::uint16_t kALaw = 0x0006;
constexpr std::uint16_t kMuLaw = 0x0007;
constexpr std::uint16_t kImaAdpcm = 0x0011;
constexpr std::uint16_t kExtensible = 0xFFFE;

struct Chunk {
    std::size_t body = 0; // where its bytes start
    std::uint32_t length = 0;
};

// The frames that the "fmt " chunk and the data's length describe, or nothing when the
// reader would not decode them.
std::optional<std::uint64_t> FramesOf(const std::string& wav, const Chunk& fmt,
                                      std::uint32_t data) {
    if (fmt.length < 16) {
        return std::nullopt;
    }
    std::uint16_t format = ReadLe16(wav, fmt.body);
    const std::uint16_t channels = ReadLe16(wav, fmt.body + 2);
    const std::uint32_t rate = ReadLe32(wav, fmt.body + 4);
    const std::uint16_t blockAlign = ReadLe16(wav, fmt.body + 12);
    const std::uint16_t bits = ReadLe16(wav, fmt.body + 14);
    if (format == kExtensible) {
        // The real format is the first two bytes of the sub-format's GUID.
        if (fmt.length < 40) {
            return std::nullopt;
        }
        format = ReadLe16(wav, fmt.body + 24);
    }
    if (channels == 0 || channels > kMostCueChannels || rate < kLowestCueRate ||
        rate > kHighestCueRate || blockAlign == 0) {
        return std::nullopt;
    }
    switch (format) {
    case kPcm:
    case kFloat:
    case kALaw:
    case kMuLaw: {
        const std::uint64_t sampleBytes = (bits + 7u) / 8u;
        if (sampleBytes == 0 || sampleBytes > 4) {
            return std::nullopt;
        }
        return data / (sampleBytes * channels);
    }
    case kMsAdpcm:
    case kImaAdpcm: {
        // The frames of a block follow its header, and the last block may be short: at most
        // a block's frames for every block begun.
        if (fmt.length < 20) {
            return std::nullopt;
        }
        const std::uint16_t perBlock = ReadLe16(wav, fmt.body + 18);
        const std::uint64_t blocks = (std::uint64_t{data} + blockAlign - 1) / blockAlign;
        return blocks * perBlock;
    }
    default:
        return std::nullopt;
    }
}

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

bool FitForWavReader(std::string& wav, std::chrono::seconds longest) {
    if (wav.size() < kRiffHeader || wav.compare(0, 4, "RIFF") != 0 ||
        wav.compare(8, 4, "WAVE") != 0) {
        return false;
    }
    FitWavChunksToFile(wav);
    std::optional<Chunk> fmt;
    std::optional<Chunk> data;
    for (std::size_t at = kRiffHeader; at + kChunkHeader <= wav.size() && !data;) {
        const Chunk chunk{at + kChunkHeader, ReadLe32(wav, at + 4)};
        if (wav.compare(at, 4, "fmt ") == 0 && !fmt) {
            fmt = chunk;
        } else if (wav.compare(at, 4, "data") == 0) {
            data = chunk;
        }
        at = chunk.body + chunk.length + (chunk.length & 1u);
    }
    if (!fmt || !data) {
        return false;
    }
    const std::optional<std::uint64_t> frames = FramesOf(wav, *fmt, data->length);
    const std::uint32_t rate = ReadLe32(wav, fmt->body + 4);
    return frames && *frames > 0 &&
           *frames <= std::uint64_t{rate} * static_cast<std::uint64_t>(longest.count());
}

} // namespace kvarlin
