#pragma once

#include "audio/audio_device.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kvarlin {

// A sound device for the cue player's tests, on a clock that only the test moves: its time
// starts at 0 and goes on by Advance, and by the player's own sleeps. As it goes on, the open
// device takes the queue at the player's rate, each sample once its time has come, and what
// it took is what a listener has heard; a stalled device takes nothing. The player's alarm
// rings when the clock reaches it. What the player posts to the device's thread runs at
// once, or, while the test holds it back, when the test lets it (a sound server that does
// not answer). Everything happens on the test's thread.
class FakeAudioDevice final : public AudioDevice {
public:
    std::string DriverName() const override { return "fake"; }
    bool Open() override;
    void Close() override;
    std::uint32_t QueuedBytes() const override;
    void Queue(std::span<const std::int16_t> samples) override;
    void ClearQueue() override;
    void Hold() override {}
    void Release() override {}

    Clock::time_point Now() const override { return now_; }
    void SleepUntil(Clock::time_point until) override { AdvanceTo(until); }
    void Post(std::function<void()> task) override;
    void WakeAt(Clock::time_point when, std::function<void()> ring) override;
    void StopWaking() override;
    // True at once, unless posted tasks are held back or one runs (from OnOpen): then they
    // still run.
    bool Finish(std::chrono::milliseconds) override {
        return heldTasks_.empty() && runningTasks_ == 0;
    }

    // The clock's time since the test began.
    std::chrono::microseconds Elapsed() const;
    // Moves the clock on, playing and ringing the alarm on the way, each at its time.
    void Advance(std::chrono::microseconds by);
    void AdvanceTo(Clock::time_point until);
    // A stalled device takes nothing from its queue (as an SDL device held locked).
    void Stall(bool stalled) { stalled_ = stalled; }
    // While held, posted tasks wait; RunHeldTasks runs them, in order.
    void HoldTasks(bool held) { holdTasks_ = held; }
    void RunHeldTasks();
    std::size_t HeldTasks() const { return heldTasks_.size(); }
    // With no device to be had (no sound server), Open fails.
    void FailOpens(bool fail) { failOpens_ = fail; }
    // Called inside each Open, as a sound server's answer comes.
    void OnOpen(std::function<void()> hook) { onOpen_ = std::move(hook); }

    bool IsOpen() const { return open_; }
    int Opens() const { return opens_; }         // that succeeded
    int OpenTries() const { return openTries_; } // all of them
    const std::vector<std::int16_t>& Heard() const { return heard_; }
    std::vector<std::int16_t> Queued() const { return {queue_.begin(), queue_.end()}; }

private:
    void PlayUntil(Clock::time_point until);

    Clock::time_point now_{};
    bool open_ = false;
    bool stalled_ = false;
    int opens_ = 0;
    int openTries_ = 0;
    bool failOpens_ = false;
    bool holdTasks_ = false;
    std::deque<std::function<void()>> heldTasks_;
    int runningTasks_ = 0;
    std::function<void()> onOpen_;
    Clock::time_point openedAt_{};
    std::int64_t framesPlayed_ = 0; // since the device was opened, heard or not
    std::deque<std::int16_t> queue_;
    std::vector<std::int16_t> heard_;
    struct Alarm {
        Clock::time_point when;
        std::function<void()> ring;
    };
    std::optional<Alarm> alarm_;
    bool stopped_ = false;
};

} // namespace kvarlin
