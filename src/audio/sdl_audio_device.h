#pragma once

#include "audio/audio_device.h"

#include <SDL_audio.h>

#include <memory>
#include <thread>

namespace kvarlin {

// The device's format in SDL's terms; every cue is converted to it.
inline constexpr SDL_AudioFormat kSdlSampleFormat = AUDIO_S16SYS;
inline constexpr Uint8 kSdlChannels = 1;

// The game's sound device: SDL's audio subsystem, one queued device at a time, on the
// steady clock. SDL's audio is started with each opening and stopped with each closing, so
// that while no cue sounds no driver of SDL's runs and none of its threads wakes (ALSA's
// looks for new cards ten times a second), and every opening asks the sound server afresh:
// one that was away at the last cue and is back now is found. Without any device a cue is
// silence; the player keeps its time by the clock alone. The desktop's mixer shows the
// stream under the game's name. One per process.
//
// The device's own thread runs what is posted to it and the alarm; it sleeps while it has
// neither. Should a sound server hold it past the device's end (a stopped server holds SDL
// for as long as it is stopped), the thread is left to it and the end goes on.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string DriverName() const override;
    bool Open() override;
    void Close() override;
    std::uint32_t QueuedBytes() const override;
    void Queue(std::span<const std::int16_t> samples) override;
    void ClearQueue() override;
    void Hold() override;
    void Release() override;

    Clock::time_point Now() const override;
    void SleepUntil(Clock::time_point until) override;
    void Post(std::function<void()> task) override;
    void WakeAt(Clock::time_point when, std::function<void()> ring) override;
    void StopWaking() override;
    bool Finish(std::chrono::milliseconds longest) override;

    // How long the device's end waits for its thread to be free.
    static constexpr std::chrono::milliseconds kEndWait{50};

private:
    struct Core; // what the thread shares with the device, and keeps should it be left
    std::shared_ptr<Core> core_;
    std::thread thread_;
};

} // namespace kvarlin
