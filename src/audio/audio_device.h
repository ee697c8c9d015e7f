#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kvarlin {

// The sound device that the cue player plays through, in the player's one format (signed
// 16-bit mono at kRate, queued: the device takes the samples in order as it plays them), and
// the clock it plays by. The player keeps all its time by this clock: a cue's end, how long
// the window is asked to wait, the grace time before the device closes. SdlAudioDevice is
// the game's; the player's tests have one whose clock only the test moves.
//
// The player calls every function but WakeAt's `ring` under a lock of its own, so a device
// need not guard itself against the player.
class AudioDevice {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 44100;

    virtual ~AudioDevice() = default;

    // The driver in use ("pulseaudio", "alsa", "dummy", ...), or "" with none.
    virtual std::string DriverName() const = 0;
    // Opens the device and starts it playing, with nothing queued; false when no device can
    // be had.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Bytes queued that the device has not taken yet.
    virtual std::uint32_t QueuedBytes() const = 0;
    virtual void Queue(std::span<const std::int16_t> samples) = 0;
    virtual void ClearQueue() = 0;
    // Between Hold and Release the device takes nothing from the queue, so that what is
    // left of it can be read and replaced as one.
    virtual void Hold() = 0;
    virtual void Release() = 0;

    virtual Clock::time_point Now() const = 0;
    virtual void SleepUntil(Clock::time_point until) = 0;
    // Calls `ring` once `when` has come, without the player's lock (a real device calls it
    // from a thread of its own); a later call replaces the one still waiting. Nothing rings
    // once StopWaking has returned.
    virtual void WakeAt(Clock::time_point when, std::function<void()> ring) = 0;
    virtual void StopWaking() = 0;
};

} // namespace kvarlin
