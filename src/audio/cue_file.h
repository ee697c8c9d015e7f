#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <sys/stat.h>

namespace kvarlin {

// The largest cue file read: 10 s of the richest common format, 48 kHz stereo 32-bit
// float, fits (3.84 MB). Anything larger is silence, as a missing file is.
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

} // namespace kvarlin
