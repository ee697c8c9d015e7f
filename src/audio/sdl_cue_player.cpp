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
    if (open_) {
        CutOverTo(lock, {});
    }
    lock.unlock();
    device_.StopWaking();
    lock.lock();
    if (open_) {
        // The fade leaves the queue before the device closes; closing, SDL lets the device
        // play out two buffers more, what the sound server still holds.
        const auto latest = device_.Now() + kFade + kMaxOverrun;
        while (device_.QueuedBytes() > 0 && device_.Now() < latest) {
            device_.SleepUntil(device_.Now() + std::chrono::milliseconds(1));
        }
        CloseDevice(lock);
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

bool SdlCuePlayer::OpenDevice(const Lock&) {
    if (!open_ && device_.Open()) {
        open_ = true;
        queued_.clear();
    }
    return open_;
}

void SdlCuePlayer::CloseDevice(const Lock&) {
    device_.Close();
    open_ = false;
    queued_.clear();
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

void SdlCuePlayer::CloseWhenIdle() {
    const Lock lock(mutex_);
    if (ending_ || !open_) {
        return;
    }
    if (const auto now = device_.Now(); now < closeAfter_) {
        device_.WakeAt(closeAfter_, [this] { CloseWhenIdle(); });
    } else if (device_.QueuedBytes() > 0) {
        // A device that runs slow: wait for it to take the rest.
        closeAfter_ = now + kGrace;
        device_.WakeAt(closeAfter_, [this] { CloseWhenIdle(); });
    } else {
        CloseDevice(lock);
    }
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
    if (playable ? OpenDevice(lock) : open_) {
        CutOverTo(lock, playable ? cue->pcm : std::vector<std::int16_t>{});
        const auto sounds = std::chrono::microseconds(static_cast<std::int64_t>(
            queued_.size() * 1'000'000 / static_cast<std::size_t>(kRate)));
        closeAfter_ = start + sounds + kGrace;
        device_.WakeAt(closeAfter_, [this] { CloseWhenIdle(); });
    }
    lock.unlock();
    if (playable && mode == CueMode::Synchronous) {
        WaitForEnd(start, cue->length);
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

void SdlCuePlayer::WaitForEnd(TimePoint start, std::chrono::microseconds length) {
    // The cue has ended when its own length has passed and the device has taken all of it.
    // The first alone is the clock, the second alone is a device that may run fast or
    // stall; the wait is bounded either way.
    const auto earliest = start + length;
    const auto latest = earliest + kMaxOverrun;
    for (;;) {
        const auto now = device_.Now();
        if (now >= earliest && QueuedBytes() == 0) {
            return;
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
    if (open_) {
        CutOverTo(lock, {});
    }
}

} // namespace kvarlin
