#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <sys/stat.h>

namespace kvarlin {

// The largest cue file read: kLongestCue of the richest common format, 48 kHz stereo
// 32-bit float, fits. Anything larger is silence, as a missing file is.
inline constexpr std::uintmax_t kLargestCueFile = std::uintmax_t{4} << 20;
// The longest cue played, whatever its format: a synchronous cue holds the game while it
// sounds. The game's own cues last 2.5 s at most.
inline constexpr std::chrono::seconds kLongestCue{10};

// What fstat told of a cue file: a cue read before is read again only when these change.
struct CueFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static CueFileStamp Of(const struct stat& status);
    bool operator==(const CueFileStamp& other) const;
};

// Cuts every chunk length of a RIFF file that claims more bytes than the file holds down to
// what it holds, so that a WAV reader reserves no more than the file and plays what is there.
void FitWavChunksToFile(std::string& wav);

// The sample rates and channel counts of a cue file that is read at all.
inline constexpr std::uint32_t kLowestCueRate = 8000;
inline constexpr std::uint32_t kHighestCueRate = 192000;
inline constexpr std::uint16_t kMostCueChannels = 8;

// Whether a cue file may go to the WAV reader, its chunks first fitted to the file: only a
// RIFF WAVE file, whose "fmt " chunk comes before its "data" chunk and names a format the
// reader knows (PCM, float, A-law, mu-law, MS or IMA ADPCM) with a rate and channels from
// the ranges above, and whose header shows at least one whole frame, no more than `longest`
// of sound (so that its samples take at most longest * kHighestCueRate * kMostCueChannels
// * 4 bytes decoded). A file without its RIFF header would make the reader guess its sizes; one
// whose header already shows it too long, or empty, is never decoded.
bool FitForWavReader(std::string& wav, std::chrono::seconds longest);

} // namespace kvarlin
