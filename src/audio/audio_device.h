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
// Open and Close may wait on a sound server for as long as it does not answer, so the player
// calls them only from a task it has posted (Post), never from the window's thread. The
// other calls are quick; the player makes them under a lock of its own, and only while the
// device is open, so a device need not guard itself against the player.
class AudioDevice {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 44100;

    virtual ~AudioDevice() = default;

    // The driver of the device open now, or of the last one opened ("pulseaudio", "alsa",
    // "dummy", ...); "" before any.
    virtual std::string DriverName() const = 0;
    // Opens the device and starts it playing, with nothing queued; false when no device can
    // be had now (a later Open tries again).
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
    // Runs `task` on the device's own thread, after the tasks posted before it; the alarm
    // below rings on that thread too.
    virtual void Post(std::function<void()> task) = 0;
    // Calls `ring` once `when` has come, without the player's lock; a later call replaces
    // the one still waiting. Nothing rings once StopWaking has returned.
    virtual void WakeAt(Clock::time_point when, std::function<void()> ring) = 0;
    virtual void StopWaking() = 0;
    // Waits until every task posted so far has run, for up to `longest` of the machine's
    // time; false when one still runs then (a sound server that does not answer).
    virtual bool Finish(std::chrono::milliseconds longest) = 0;
};

} // namespace kvarlin
