/*
 * Time passes only through AdvanceTo, which splits the way to its target at each due alarm and has
 * PlayUntil move the clock and drain the queue over each stretch. Open sets the point from which
 * frames are counted. Tasks and alarms run inside the caller's own call.
 */
#include "fake_audio_device.h"

#include <algorithm>
#include <utility>

namespace kvarlin {

bool FakeAudioDevice::Open() {
    ++openTries_;
    // Runs before failOpens_ is read, so the hook can still decide this very try.
    if (onOpen_) {
        onOpen_();
    }
    if (failOpens_) {
        return false;
    }
    open_ = true;
    ++opens_;
    openedAt_ = now_;
    framesPlayed_ = 0;
    queue_.clear();
    return true;
}

void FakeAudioDevice::Close() {
    open_ = false;
    queue_.clear();
}

std::uint32_t FakeAudioDevice::QueuedBytes() const {
    return static_cast<std::uint32_t>(queue_.size() * sizeof(std::int16_t));
}

void FakeAudioDevice::Queue(std::span<const std::int16_t> samples) {
    queue_.insert(queue_.end(), samples.begin(), samples.end());
}

void FakeAudioDevice::ClearQueue() {
    queue_.clear();
}

void FakeAudioDevice::Post(std::function<void()> task) {
    if (holdTasks_) {
        heldTasks_.push_back(std::move(task));
    } else {
        ++runningTasks_;
        task();
        --runningTasks_;
    }
}

void FakeAudioDevice::RunHeldTasks() {
    while (!heldTasks_.empty()) {
        std::function<void()> task = std::move(heldTasks_.front());
        // Popped before it runs, so a task posted meanwhile can join the queue and run in this
        // same loop.
        heldTasks_.pop_front();
        ++runningTasks_;
        task();
        --runningTasks_;
    }
}

void FakeAudioDevice::WakeAt(Clock::time_point when, std::function<void()> ring) {
    // One alarm at most: a new one replaces the last, and after StopWaking none is set.
    if (!stopped_) {
        alarm_ = Alarm{when, std::move(ring)};
    }
}

void FakeAudioDevice::StopWaking() {
    stopped_ = true;
    alarm_.reset();
}

std::chrono::microseconds FakeAudioDevice::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(now_ - Clock::time_point{});
}

void FakeAudioDevice::Advance(std::chrono::microseconds by) {
    AdvanceTo(now_ + by);
}

void FakeAudioDevice::AdvanceTo(Clock::time_point until) {
    while (alarm_ && alarm_->when <= until) {
        Alarm due = std::move(*alarm_);
        // Cleared before ringing, or an alarm set by the ring would be lost.
        alarm_.reset();
        PlayUntil(due.when);
        due.ring(); // may set the alarm again
    }
    PlayUntil(until);
}

void FakeAudioDevice::PlayUntil(Clock::time_point until) {
    if (until <= now_) {
        return;
    }
    now_ = until;
    if (!open_) {
        return;
    }
    const auto sinceOpened = std::chrono::duration_cast<std::chrono::nanoseconds>(now_ - openedAt_);
    // Counted from the opening, so rounding does not add up: at 44100 Hz, ten 1 ms steps give 441
    // frames, not 440.
    const std::int64_t due = sinceOpened.count() * kRate / 1'000'000'000;
    const auto frames = static_cast<std::size_t>(due - framesPlayed_);
    // Moves on even when stalled, so missed frames are not caught up in a burst later.
    framesPlayed_ = due;
    if (stalled_) {
        return;
    }
    const auto taken = static_cast<std::ptrdiff_t>(std::min(frames, queue_.size()));
    heard_.insert(heard_.end(), queue_.begin(), queue_.begin() + taken);
    queue_.erase(queue_.begin(), queue_.begin() + taken);
}

} // namespace kvarlin
