#include "audio/sdl_cue_player.h"

#include "audio/cue_fade.h"
#include "audio/cue_file.h"
#include "base/regular_file.h"
#include "base/utf8.h"
#include "rules/names.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace kvarlin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr Uint8 kChannels = 1;
constexpr std::size_t kBytesPerFrame = 2;
// 512 frames are 11.6 ms: a cue starts promptly, and closing the device (which lets SDL's
// audio thread play out two buffers) stays short.
constexpr Uint16 kBufferFrames = 512;
// Once a synchronous cue's length has passed, how often the wait looks whether the device
// has taken all of it (it almost always has: SDL takes a buffer ahead).
constexpr std::chrono::milliseconds kDrainStep{4};

// Without a sound card libasound writes its complaints to stderr before SDL learns that
// the device cannot be opened. The game shows no sound messages, so they go nowhere.
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    // Only if SDL has loaded libasound already; the game never loads it itself.
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (lib == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (void* symbol = dlsym(lib, "snd_lib_error_set_handler")) {
        reinterpret_cast<SetHandler>(symbol)(&QuietAlsaHandler);
    }
    dlclose(lib);
}

SDL_AudioDeviceID OpenSdlDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = SdlCuePlayer::kRate;
    wanted.format = kFormat;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = nullptr; // cues are queued
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to the hardware's format itself, and every cue
    // needs converting to this one format only.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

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
    const int needed = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, kFormat,
                                         kChannels, SdlCuePlayer::kRate);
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
        std::memcpy(samples.data(), bytes, samples.size() * kBytesPerFrame);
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
    : soundDir_(std::move(soundDir)), wait_(std::move(wait)) {
    // The window toolkit owns Ctrl+C and the rest; SDL is here for sound alone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // What the desktop's mixer shows for the game's stream (the role for SDL's PipeWire
    // driver; the program names it for PulseAudio's, with the icon).
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, ToUtf8(kAppTitle).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, ToUtf8(kSoundStreamName).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    audioInitialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audioInitialised_) {
        QuietAlsa();
    }
    SDL_ClearError();
    closer_ = std::thread([this] { CloseWhenIdle(); });
}

SdlCuePlayer::~SdlCuePlayer() {
    Lock lock(mutex_);
    ending_ = true;
    closerWake_.notify_one();
    if (device_ != 0) {
        CutOverTo(lock, {});
    }
    lock.unlock();
    closer_.join();
    lock.lock();
    if (device_ != 0) {
        // The fade leaves the queue before the device closes; closing, SDL lets the device
        // play out two buffers more, what the sound server still holds.
        const auto latest = Clock::now() + kFade + kMaxOverrun;
        while (SDL_GetQueuedAudioSize(device_) > 0 && Clock::now() < latest) {
            SDL_Delay(1);
        }
        CloseDevice(lock);
    }
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string SdlCuePlayer::DriverName() const {
    const Lock lock(mutex_);
    const char* name = audioInitialised_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? std::string(name) : std::string();
}

std::uint32_t SdlCuePlayer::QueuedBytes() const {
    const Lock lock(mutex_);
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

std::uint32_t SdlCuePlayer::DeviceId() const {
    const Lock lock(mutex_);
    return device_;
}

bool SdlCuePlayer::OpenDevice(const Lock&) {
    if (device_ != 0) {
        return true;
    }
    if (audioInitialised_) {
        device_ = OpenSdlDevice();
    }
    if (device_ == 0 && !onDummy_) {
        // No sound card or sound server: the silent device keeps the cues' timing.
        onDummy_ = true;
        if (audioInitialised_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audioInitialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (audioInitialised_) {
            device_ = OpenSdlDevice();
        }
    }
    SDL_ClearError();
    if (device_ == 0) {
        return false;
    }
    queued_.clear();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlCuePlayer::CloseDevice(const Lock&) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    queued_.clear();
}

void SdlCuePlayer::CutOverTo(const Lock&, const std::vector<std::int16_t>& next) {
    SDL_LockAudioDevice(device_); // the audio thread takes nothing meanwhile
    // The queue holds the end of what was given last: the samples from `from` on.
    const std::size_t left = SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
    const std::size_t from = queued_.size() - std::min(left, queued_.size());
    constexpr auto kFadeSamples = static_cast<std::size_t>(kRate * kFade.count() / 1000);
    queued_ = CutOver(queued_, from, next, left > 0 ? kFadeSamples : 0);
    SDL_ClearQueuedAudio(device_);
    if (!queued_.empty()) {
        SDL_QueueAudio(device_, queued_.data(),
                       static_cast<Uint32>(queued_.size() * sizeof(std::int16_t)));
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlCuePlayer::CloseWhenIdle() {
    Lock lock(mutex_);
    while (!ending_) {
        if (device_ == 0) {
            closerWake_.wait(lock);
        } else if (Clock::now() < closeAfter_) {
            closerWake_.wait_until(lock, closeAfter_);
        } else if (const Uint32 left = SDL_GetQueuedAudioSize(device_); left > 0) {
            // A device that runs slow: wait for it to take the rest.
            closeAfter_ = Clock::now() + kGrace;
        } else {
            CloseDevice(lock);
        }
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
    const auto start = Clock::now();
    if (playable ? OpenDevice(lock) : device_ != 0) {
        CutOverTo(lock, playable ? cue->pcm : std::vector<std::int16_t>{});
        const auto sounds = std::chrono::microseconds(static_cast<std::int64_t>(
            queued_.size() * 1'000'000 / static_cast<std::size_t>(kRate)));
        closeAfter_ = start + sounds + kGrace;
        closerWake_.notify_one();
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
    FitWavChunksToFile(bytes);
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
    if (!pcm || pcm->size() > SDL_MAX_UINT32 / kBytesPerFrame) {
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

void SdlCuePlayer::WaitForEnd(Clock::time_point start, std::chrono::microseconds length) {
    // The cue has ended when its own length has passed and the device has taken all of it.
    // The first alone is the clock, the second alone is a device that may run fast or
    // stall; the wait is bounded either way.
    const auto earliest = start + length;
    const auto latest = earliest + kMaxOverrun;
    for (;;) {
        const auto now = Clock::now();
        if (now >= earliest && QueuedBytes() == 0) {
            return;
        }
        if (now >= latest) {
            break; // the device fell behind: what it has not taken yet is dropped
        }
        const auto until = now < earliest ? earliest : std::min(now + kDrainStep, latest);
        const auto step = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        if (!wait_) {
            std::this_thread::sleep_until(until);
        } else if (!wait_(step)) {
            break; // the program is ending
        }
    }
    const Lock lock(mutex_);
    if (device_ != 0) {
        CutOverTo(lock, {});
    }
}

} // namespace kvarlin
