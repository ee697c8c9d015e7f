#pragma once

#include "audio/audio_device.h"

#include <SDL_audio.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kvarlin {

// The device's format in SDL's terms; every cue is converted to it.
inline constexpr SDL_AudioFormat kSdlSampleFormat = AUDIO_S16SYS;
inline constexpr Uint8 kSdlChannels = 1;

// The game's sound device: SDL's audio subsystem, one queued device at a time, on the
// steady clock. When no sound device can be opened, SDL's silent "dummy" device takes its
// place, so that a cue still lasts as long as it would with a sound card. The desktop's
// mixer shows the stream under the game's name. One per process.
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
    void WakeAt(Clock::time_point when, std::function<void()> ring) override;
    void StopWaking() override;

private:
    // The alarm's thread: it sleeps until the time it was given, with no wake-up before.
    void RunAlarm();

    bool initialised_ = false;
    bool onDummy_ = false;
    std::uint32_t device_ = 0;

    std::mutex alarmMutex_; // over what follows
    std::condition_variable alarmWake_;
    Clock::time_point ringAt_;
    std::function<void()> ring_;
    bool stopped_ = false;
    std::thread alarm_;
};

} // namespace kvarlin
