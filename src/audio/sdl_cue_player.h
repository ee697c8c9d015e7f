#pragma once

#include "audio/audio_device.h"
#include "audio/cue_file.h"
#include "rules/cue_player.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvarlin {

// Plays the cues from `soundDir` on one audio device (SDL's, see SdlAudioDevice, unless
// another is given), which is open only while a cue sounds: it is opened for a cue and closed
// again kGrace after the last one has ended, so that a silent game keeps no stream running on
// the sound server and no audio thread awake. `wait` is called while a synchronous cue plays,
// to let the window take its events for up to the given time (it must run no handler of the
// game); when it returns false the program is ending, and the cue stops there.
//
// The window never waits on the sound server: the device is opened and closed on its own
// thread. A cue that finds the device closed waits there for it up to kOpenWait from its own
// call, and is silence past that (a server that does not answer, or none); a synchronous cue
// then still lasts its own length, by the clock. Each cue that finds no device asks
// for one again, so the sound comes back with the server. A fresh stream starts with kLeadIn of
// silence, which is what a sound server drops of a stream's first moments. A cue cut off, by the
// next one or by the end of the player, fades out over kFade; at the end kTrail of silence follows
// the fade before the device closes, so that the server has played the whole fade when the stream
// goes.
//
// Only SDL's audio subsystem and its WAV reader are used, so the player lives beside any
// window toolkit. The player keeps its time by the device's clock. One player per process.
//
// A cue file is opened without waiting and read whole into memory first: a pipe, a device,
// a folder, a file over kLargestCueFile or a cue longer than kLongestCue is silence, and a
// header that claims more data than the file holds plays what the file holds. A cue is
// remembered while its file stays the same (CueFileStamp) and read again once it changes.
class SdlCuePlayer final : public CuePlayer {
public:
    using Wait = std::function<bool(std::chrono::milliseconds)>;
    SdlCuePlayer(std::filesystem::path soundDir, Wait wait);
    // Plays on `device`, which outlives the player.
    SdlCuePlayer(std::filesystem::path soundDir, Wait wait, AudioDevice& device);
    ~SdlCuePlayer() override;
    SdlCuePlayer(const SdlCuePlayer&) = delete;
    SdlCuePlayer& operator=(const SdlCuePlayer&) = delete;

    void PlayCue(Cue cue, CueMode mode) override;
    // Any file of the sound directory, played as a cue is.
    void PlayFile(std::string_view fileName, CueMode mode);

    // The audio driver in use ("pulseaudio", "alsa", "dummy", ...), or "" with none.
    std::string DriverName() const;
    // Bytes of cue audio still waiting for the device.
    std::uint32_t QueuedBytes() const;
    bool DeviceOpen() const;

    // The device's format: signed 16-bit, mono, 44.1 kHz. Every cue is converted to it.
    static constexpr int kRate = AudioDevice::kRate;
    // A synchronous cue never holds the game longer than its own length plus this.
    static constexpr std::chrono::milliseconds kMaxOverrun{150};
    // How long a cut-off cue takes to fade out.
    static constexpr std::chrono::milliseconds kFade{8};
    // How long the device stays open after the last cue has ended: the cues of one action
    // come closer together than this and find it open.
    static constexpr std::chrono::milliseconds kGrace{1000};
    // The silence a fresh stream starts with. PulseAudio drops up to 3 ms of a new stream's
    // head on an idle machine; this leaves room for a good deal more on a busy one.
    static constexpr std::chrono::milliseconds kLeadIn{20};
    // The latest a cue that waits for the device starts, from its own call; past it the cue
    // is silence. An opening takes some 10 ms on an idle machine, several times that on a
    // busy one, and a cue that comes as the device closes waits for the closing first (26 ms
    // measured on PulseAudio, 44 on PipeWire); a synchronous cue this late, with its lead-in,
    // still plays whole within kMaxOverrun.
    static constexpr std::chrono::milliseconds kOpenWait = kMaxOverrun - kLeadIn;
    // The silence after the last fade at the end: more than what a server still holds of a
    // stream when SDL closes it (the fade's last 5 or 6 ms were lost without it), so that it
    // is silence that goes unplayed. The end waits for it, so it is kept short.
    static constexpr std::chrono::milliseconds kTrail{30};
    // The longest the end waits for the device to close.
    static constexpr std::chrono::milliseconds kCloseWait{150};

private:
    struct Sound {
        std::vector<std::int16_t> pcm; // in the device's format
        std::chrono::microseconds length{};
        CueFileStamp stamp; // of the file it was read from
    };
    using Lock = std::unique_lock<std::mutex>;

    using TimePoint = AudioDevice::Clock::time_point;

    // Plays on `given`, or else on `own`.
    SdlCuePlayer(std::filesystem::path soundDir, Wait wait, std::unique_ptr<AudioDevice> own,
                 AudioDevice* given);
    // What the device's thread holds of the player: once the player has ended (`gone`), a
    // task that comes back from a device call that took that long touches nothing more.
    struct Guard {
        std::mutex mutex;
        bool gone = false;
    };

    const Sound* Load(const std::string& fileName);
    // Cuts off what sounds, fading it out, and queues `next` (which may be empty) after it.
    void CutOverTo(const Lock& lock, const std::vector<std::int16_t>& next);
    // Queues `samples` as the cue now sounding, and sets the alarm for its end.
    void Start(const Lock& lock, const std::vector<std::int16_t>& samples, std::uint64_t id);
    void WaitForEnd(TimePoint start, std::chrono::microseconds length, std::uint64_t id);
    // On the device's thread: opens the device for the cue that waits for it.
    static void OpenForWaitingCue(SdlCuePlayer* player, const std::shared_ptr<Guard>& guard);
    // The device's alarm: closes the device once it has been idle for kGrace.
    static void CloseWhenIdle(SdlCuePlayer* player, const std::shared_ptr<Guard>& guard);
    void SetAlarm(const Lock& lock);

    std::filesystem::path soundDir_;
    Wait wait_;
    std::unordered_map<std::string, Sound> cache_;

    mutable std::mutex mutex_; // over every call to the device and what follows
    std::unique_ptr<AudioDevice> ownDevice_;
    AudioDevice& device_;
    std::shared_ptr<Guard> guard_ = std::make_shared<Guard>();
    bool open_ = false;                // the device may be played on
    bool opening_ = false;             // its thread is opening it
    std::vector<std::int16_t> queued_; // what was given to the device last
    TimePoint closeAfter_;             // the device may close from then on
    // The cue that waits for the device to open, and since when.
    std::vector<std::int16_t> waiting_;
    TimePoint waitingSince_;
    std::uint64_t lastCue_ = 0;    // each cue played is numbered
    std::uint64_t waitingCue_ = 0; // the number of the one waiting, 0 for none
    std::uint64_t startedCue_ = 0; // the number of the one queued last
    TimePoint startedCueEnds_;     // and when the device will have played it
    bool ending_ = false;
};

} // namespace kvarlin
