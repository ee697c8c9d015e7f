#pragma once

#include "audio/cue_file.h"
#include "rules/cue_player.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvarlin {

// Plays the cues from `soundDir` on one SDL audio device opened at start-up.
// `pump` is called again and again while a synchronous cue plays, so that the window can
// repaint; it must return promptly and must not run any handler of the game.
//
// Only the audio subsystem of SDL is used, so the player lives beside any window toolkit.
// When no sound device can be opened, SDL's silent "dummy" device takes its place, and a
// synchronous cue still lasts as long as it would with a sound card. One player per process.
//
// A cue file is opened without waiting and read whole into memory first: a pipe, a device,
// a folder, a file over kLargestCueFile or a cue longer than kLongestCue is silence, and a
// header that claims more data than the file holds plays what the file holds. A cue is
// remembered while its file stays the same (CueFileStamp) and read again once it changes.
class SdlCuePlayer final : public CuePlayer {
public:
    using Pump = std::function<void()>;
    SdlCuePlayer(std::filesystem::path soundDir, Pump pump);
    ~SdlCuePlayer() override;
    SdlCuePlayer(const SdlCuePlayer&) = delete;
    SdlCuePlayer& operator=(const SdlCuePlayer&) = delete;

    void PlayCue(Cue cue, CueMode mode) override;
    // Any file of the sound directory, played as a cue is.
    void PlayFile(std::string_view fileName, CueMode mode);

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), or "" with no device.
    std::string DriverName() const;
    // Bytes of cue audio still waiting for the device.
    std::uint32_t QueuedBytes() const;
    // The SDL audio device id, 0 when none could be opened.
    std::uint32_t DeviceId() const { return device_; }

    // The device's format: signed 16-bit, mono, 44.1 kHz. Every cue is converted to it.
    static constexpr int kRate = 44100;
    // A synchronous cue never holds the game longer than its own length plus this.
    static constexpr std::chrono::milliseconds kMaxOverrun{150};

private:
    struct Sound {
        std::vector<std::uint8_t> pcm; // in the device's format
        std::chrono::microseconds length{};
        CueFileStamp stamp; // of the file it was read from
    };

    const Sound* Load(const std::string& fileName);
    void Stop();
    void WaitForEnd(std::chrono::steady_clock::time_point start, std::chrono::microseconds length);

    std::filesystem::path soundDir_;
    Pump pump_;
    bool audioInitialised_ = false;
    std::uint32_t device_ = 0;
    std::unordered_map<std::string, Sound> cache_;
};

} // namespace kvarlin
