#include "audio/sdl_cue_player.h"

#include "audio/cue_fade.h"
#include "audio/cue_file.h"
#include "audio/sdl_audio_device.h"
#include "base/regular_file.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace kvarlin {
namespace {

constexpr std::size_t kBytesPerFrame = 2;
// Once a synchronous cue's length has passed, how often the wait looks whether the device
// has taken all of it (it almost always has: SDL takes a buffer ahead).
constexpr std::chrono::milliseconds kDrainStep{4};

// The bytes of one frame (a sample of every channel) of a loaded WAV; 0 for a format
// that has none.
std::size_t FrameBytes(const SDL_AudioSpec& wav) {
    return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels);
}

// The samples of a loaded WAV in the device's format. SDL_AudioCVT rather than an audio
// stream: the stream's resampler drops the last few milliseconds of a cue on flushing, and
// a cue must last exactly as long as its file.
std::optional<std::vector<std::int16_t>> ToDeviceFormat(const SDL_AudioSpec& wav, const Uint8* data,
                                                        Uint32 size) {
    SDL_AudioCVT cvt{};
    const int needed = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, kSdlSampleFormat,
                                         kSdlChannels, SdlCuePlayer::kRate);
    if (needed < 0) {
        return std::nullopt;
    }
    const std::size_t frameBytes = FrameBytes(wav);
    if (frameBytes == 0) {
        return std::nullopt;
    }
    const std::size_t inBytes = size / frameBytes * frameBytes; // whole frames only
    const auto samplesOf = [](const Uint8* bytes, std::size_t count) {
        std::vector<std::int16_t> samples(count / kBytesPerFrame);
        if (!samples.empty()) { // a cue converted to nothing has no buffer to copy into
            std::memcpy(samples.data(), bytes, samples.size() * kBytesPerFrame);
        }
        return samples;
    };
    if (needed == 0) {
        return samplesOf(data, inBytes);
    }
    const auto multiplier = static_cast<std::size_t>(std::max(cvt.len_mult, 1));
    if (inBytes > static_cast<std::size_t>(SDL_MAX_SINT32) / multiplier) {
        return std::nullopt;
    }
    std::vector<Uint8> pcm(inBytes * multiplier);
    std::copy(data, data + inBytes, pcm.begin());
    cvt.buf = pcm.data();
    cvt.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt < 0) {
        return std::nullopt;
    }
    return samplesOf(pcm.data(), static_cast<std::size_t>(cvt.len_cvt));
}

// Whether `size` bytes of audio in the format `wav` last no longer than `longest`.
bool SoundsNoLongerThan(const SDL_AudioSpec& wav, Uint32 size, std::chrono::seconds longest) {
    const std::size_t frameBytes = FrameBytes(wav);
    if (frameBytes == 0 || wav.freq <= 0) {
        return false;
    }
    const std::uint64_t frames = size / frameBytes;
    return frames <=
           static_cast<std::uint64_t>(wav.freq) * static_cast<std::uint64_t>(longest.count());
}

// `length` of silence in the device's format.
std::vector<std::int16_t> Silence(std::chrono::milliseconds length) {
    return std::vector<std::int16_t>(
        static_cast<std::size_t>(SdlCuePlayer::kRate * length.count() / 1000), 0);
}

} // namespace

SdlCuePlayer::SdlCuePlayer(std::filesystem::path soundDir, Wait wait)
    : SdlCuePlayer(std::move(soundDir), std::move(wait), std::make_unique<SdlAudioDevice>(),
                   nullptr) {}

SdlCuePlayer::SdlCuePlayer(std::filesystem::path soundDir, Wait wait, AudioDevice& device)
    : SdlCuePlayer(std::move(soundDir), std::move(wait), nullptr, &device) {}

SdlCuePlayer::SdlCuePlayer(std::filesystem::path soundDir, Wait wait,
                           std::unique_ptr<AudioDevice> own, AudioDevice* given)
    : soundDir_(std::move(soundDir)), wait_(std::move(wait)), ownDevice_(std::move(own)),
      device_(given != nullptr ? *given : *ownDevice_) {}

SdlCuePlayer::~SdlCuePlayer() {
    Lock lock(mutex_);
    ending_ = true;
    waitingCue_ = 0;
    waiting_.clear();
    if (open_ && device_.QueuedBytes() > 0) {
        CutOverTo(lock, Silence(kFade + kTrail));
    }
    lock.unlock();
    device_.StopWaking();
    lock.lock();
    const bool close = open_;
    if (open_) {
        // The fade and the silence after it leave the queue before the device closes.
        const auto latest = device_.Now() + kFade + kTrail + kMaxOverrun;
        while (device_.QueuedBytes() > 0 && device_.Now() < latest) {
            device_.SleepUntil(device_.Now() + std::chrono::milliseconds(1));
        }
        open_ = false;
    }
    lock.unlock();
    if (close) {
        device_.Post([device = &device_] { device->Close(); });
    }
    // A device still opening closes itself, seeing the player end.
    if (!device_.Finish(kCloseWait)) {
        const std::lock_guard gone(guard_->mutex);
        guard_->gone = true;
    }
}

std::string SdlCuePlayer::DriverName() const {
    const Lock lock(mutex_);
    return device_.DriverName();
}

std::uint32_t SdlCuePlayer::QueuedBytes() const {
    const Lock lock(mutex_);
    return open_ ? device_.QueuedBytes() : 0;
}

bool SdlCuePlayer::DeviceOpen() const {
    const Lock lock(mutex_);
    return open_;
}

void SdlCuePlayer::CutOverTo(const Lock&, const std::vector<std::int16_t>& next) {
    device_.Hold(); // the device takes nothing meanwhile
    // The queue holds the end of what was given last: the samples from `from` on.
    const std::size_t left = device_.QueuedBytes() / kBytesPerFrame;
    const std::size_t from = queued_.size() - std::min(left, queued_.size());
    constexpr auto kFadeSamples = static_cast<std::size_t>(kRate * kFade.count() / 1000);
    queued_ = CutOver(queued_, from, next, left > 0 ? kFadeSamples : 0);
    device_.ClearQueue();
    if (!queued_.empty()) {
        device_.Queue(queued_);
    }
    device_.Release();
}

void SdlCuePlayer::Start(const Lock& lock, const std::vector<std::int16_t>& samples,
                         std::uint64_t id) {
    const auto now = device_.Now();
    CutOverTo(lock, samples);
    const auto sounds = std::chrono::microseconds(
        static_cast<std::int64_t>(queued_.size() * 1'000'000 / static_cast<std::size_t>(kRate)));
    startedCue_ = id;
    startedCueEnds_ = now + sounds;
    closeAfter_ = now + sounds + kGrace;
    SetAlarm(lock);
}

void SdlCuePlayer::SetAlarm(const Lock&) {
    device_.WakeAt(closeAfter_, [player = this, guard = guard_] { CloseWhenIdle(player, guard); });
}

void SdlCuePlayer::OpenForWaitingCue(SdlCuePlayer* player, const std::shared_ptr<Guard>& guard) {
    AudioDevice* device = nullptr;
    {
        const std::lock_guard held(guard->mutex);
        if (guard->gone) {
            return;
        }
        const Lock lock(player->mutex_);
        if (player->open_ || player->ending_ || player->waitingCue_ == 0) {
            player->opening_ = false;
            return;
        }
        device = &player->device_;
    }
    // Without any lock: this is where a sound server that does not answer holds the thread.
    const bool opened = device->Open();
    bool close = false;
    {
        const std::lock_guard held(guard->mutex);
        if (guard->gone) {
            return; // the program has ended meanwhile
        }
        Lock lock(player->mutex_);
        player->opening_ = false;
        if (opened && player->ending_) {
            close = true;
        } else if (opened) {
            player->open_ = true;
            player->queued_.clear();
            const auto now = device->Now();
            if (player->waitingCue_ != 0 && now - player->waitingSince_ <= kOpenWait) {
                std::vector<std::int16_t> fresh = Silence(kLeadIn);
                fresh.insert(fresh.end(), player->waiting_.begin(), player->waiting_.end());
                player->Start(lock, fresh, player->waitingCue_);
            } else {
                // Too late for the cue; the next one within the grace time finds it open.
                player->closeAfter_ = now + kGrace;
                player->SetAlarm(lock);
            }
        }
        player->waitingCue_ = 0;
        player->waiting_.clear();
    }
    if (close) {
        device->Close();
    }
}

void SdlCuePlayer::CloseWhenIdle(SdlCuePlayer* player, const std::shared_ptr<Guard>& guard) {
    AudioDevice* device = nullptr;
    {
        const std::lock_guard held(guard->mutex);
        if (guard->gone) {
            return;
        }
        const Lock lock(player->mutex_);
        if (player->ending_ || !player->open_) {
            return;
        }
        if (const auto now = player->device_.Now(); now < player->closeAfter_) {
            player->SetAlarm(lock);
            return;
        } else if (player->device_.QueuedBytes() > 0) {
            // A device that runs slow: wait for it to take the rest.
            player->closeAfter_ = now + kGrace;
            player->SetAlarm(lock);
            return;
        }
        player->open_ = false;
        player->queued_.clear();
        device = &player->device_;
    }
    device->Close(); // on the device's thread, which opens it again for the next cue
}

void SdlCuePlayer::PlayCue(Cue cue, CueMode mode) {
    PlayFile(CueFileName(cue), mode);
}

void SdlCuePlayer::PlayFile(std::string_view fileName, CueMode mode) {
    // A new cue silences the one still sounding, even when the new one cannot be played.
    const Sound* cue = Load(std::string(fileName));
    const bool playable = cue != nullptr && !cue->pcm.empty();
    Lock lock(mutex_);
    const auto start = device_.Now();
    const std::uint64_t id = ++lastCue_;
    waitingCue_ = 0;
    waiting_.clear();
    bool open = false;
    if (open_) {
        if (playable) {
            Start(lock, cue->pcm, id);
        } else {
            CutOverTo(lock, {});
        }
    } else if (playable) {
        waitingCue_ = id;
        waiting_ = cue->pcm;
        waitingSince_ = start;
        open = !std::exchange(opening_, true);
    }
    lock.unlock();
    if (open) {
        device_.Post([player = this, guard = guard_] { OpenForWaitingCue(player, guard); });
    }
    if (playable && mode == CueMode::Synchronous) {
        WaitForEnd(start, cue->length, id);
    }
}

const SdlCuePlayer::Sound* SdlCuePlayer::Load(const std::string& fileName) {
    // Opened without waiting and checked through the open descriptor: a pipe, a device, a
    // folder or an oversize file is silence, like a missing one. None of them is
    // remembered, so a good file that takes its place later is played.
    const RegularFile file(soundDir_ / fileName, kLargestCueFile);
    if (file.Problem() != OpenProblem::None) {
        cache_.erase(fileName);
        return nullptr;
    }
    // A cue read before is played from memory while its file stays the same.
    const CueFileStamp stamp = CueFileStamp::Of(file.Status());
    if (const auto found = cache_.find(fileName); found != cache_.end()) {
        if (found->second.stamp == stamp) {
            return &found->second;
        }
        cache_.erase(found);
    }
    std::string bytes;
    if (!file.ReadAll(bytes)) {
        return nullptr;
    }
    if (!FitForWavReader(bytes, kLongestCue)) {
        return nullptr;
    }
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &wav, &data, &size) == nullptr) {
        SDL_ClearError();
        return nullptr;
    }
    std::optional<std::vector<std::int16_t>> pcm;
    if (SoundsNoLongerThan(wav, size, kLongestCue)) {
        pcm = ToDeviceFormat(wav, data, size);
    }
    SDL_FreeWAV(data);
    if (!pcm || pcm->empty() || pcm->size() > SDL_MAX_UINT32 / kBytesPerFrame) {
        SDL_ClearError();
        return nullptr;
    }
    Sound cue;
    const auto frames = static_cast<std::int64_t>(pcm->size());
    cue.length = std::chrono::microseconds(frames * 1'000'000 / kRate);
    cue.pcm = std::move(*pcm);
    cue.stamp = stamp;
    return &cache_.emplace(fileName, std::move(cue)).first->second;
}

void SdlCuePlayer::WaitForEnd(TimePoint start, std::chrono::microseconds length, std::uint64_t id) {
    // The cue has ended when its own length has passed since it was queued and the device
    // has taken all of it. The first alone is the clock, the second alone is a device that
    // may run fast or stall; the wait is bounded either way, from when the cue was asked for.
    auto earliest = start + length;
    const auto latest = earliest + kMaxOverrun;
    for (;;) {
        const auto now = device_.Now();
        bool drained = true;
        {
            const Lock lock(mutex_);
            if (startedCue_ == id) {
                earliest = std::min(std::max(earliest, startedCueEnds_), latest);
            }
            drained = !open_ || device_.QueuedBytes() == 0;
        }
        if (now >= earliest && drained) {
            break;
        }
        if (now >= latest) {
            break; // the device fell behind: what it has not taken yet is dropped
        }
        const auto until = now < earliest ? earliest : std::min(now + kDrainStep, latest);
        const auto step = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        if (!wait_) {
            device_.SleepUntil(until);
        } else if (!wait_(step)) {
            break; // the program is ending
        }
    }
    const Lock lock(mutex_);
    if (waitingCue_ == id) {
        waitingCue_ = 0; // too late now: the cue is over
        waiting_.clear();
    }
    if (open_) {
        CutOverTo(lock, {});
    }
}

} // namespace kvarlin
