#include "audio/sdl_cue_player.h"

#include "audio/cue_file.h"
#include "wordlist/regular_file.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <optional>
#include <thread>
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
// How often a synchronous wait looks at the queue and lets the window repaint.
constexpr std::chrono::milliseconds kPollStep{4};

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

SDL_AudioDeviceID OpenDevice() {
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
std::optional<std::vector<std::uint8_t>> ToDeviceFormat(const SDL_AudioSpec& wav, const Uint8* data,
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
    if (needed == 0) {
        return std::vector<std::uint8_t>(data, data + inBytes);
    }
    const auto multiplier = static_cast<std::size_t>(std::max(cvt.len_mult, 1));
    if (inBytes > static_cast<std::size_t>(SDL_MAX_SINT32) / multiplier) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> pcm(inBytes * multiplier);
    std::copy(data, data + inBytes, pcm.begin());
    cvt.buf = pcm.data();
    cvt.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt < 0) {
        return std::nullopt;
    }
    pcm.resize(static_cast<std::size_t>(cvt.len_cvt) / kBytesPerFrame * kBytesPerFrame);
    return pcm;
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

SdlCuePlayer::SdlCuePlayer(std::filesystem::path soundDir, Pump pump)
    : soundDir_(std::move(soundDir)), pump_(std::move(pump)) {
    // The window toolkit owns Ctrl+C and the rest; SDL is here for sound alone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Кварлин слов");

    audioInitialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audioInitialised_) {
        QuietAlsa();
        device_ = OpenDevice();
    }
    if (device_ == 0) {
        // No sound card or sound server: the silent device keeps the cues' timing.
        if (audioInitialised_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audioInitialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (audioInitialised_) {
            device_ = OpenDevice();
        }
    }
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0); // plays silence until a cue is queued
    }
    SDL_ClearError();
}

SdlCuePlayer::~SdlCuePlayer() {
    if (device_ != 0) {
        // With nothing queued the device closes after a buffer or two, not after the cue.
        Stop();
        SDL_CloseAudioDevice(device_);
    }
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string SdlCuePlayer::DriverName() const {
    const char* name = audioInitialised_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? std::string(name) : std::string();
}

std::uint32_t SdlCuePlayer::QueuedBytes() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

void SdlCuePlayer::PlayCue(Cue cue, CueMode mode) {
    PlayFile(CueFileName(cue), mode);
}

void SdlCuePlayer::PlayFile(std::string_view fileName, CueMode mode) {
    // A new cue silences the one still sounding, even when the new one cannot be played.
    Stop();
    const Sound* cue = Load(std::string(fileName));
    if (cue == nullptr || cue->pcm.empty()) {
        return;
    }
    const auto start = Clock::now();
    if (device_ != 0) {
        SDL_QueueAudio(device_, cue->pcm.data(), static_cast<Uint32>(cue->pcm.size()));
    }
    if (mode == CueMode::Synchronous) {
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
    std::optional<std::vector<std::uint8_t>> pcm;
    if (SoundsNoLongerThan(wav, size, kLongestCue)) {
        pcm = ToDeviceFormat(wav, data, size);
    }
    SDL_FreeWAV(data);
    if (!pcm || pcm->size() > SDL_MAX_UINT32) {
        SDL_ClearError();
        return nullptr;
    }
    Sound cue;
    const auto frames = static_cast<std::int64_t>(pcm->size() / kBytesPerFrame);
    cue.length = std::chrono::microseconds(frames * 1'000'000 / kRate);
    cue.pcm = std::move(*pcm);
    cue.stamp = stamp;
    return &cache_.emplace(fileName, std::move(cue)).first->second;
}

void SdlCuePlayer::Stop() {
    if (device_ != 0) {
        SDL_ClearQueuedAudio(device_);
    }
}

void SdlCuePlayer::WaitForEnd(Clock::time_point start, std::chrono::microseconds length) {
    // The cue has ended when its own length has passed and the device has taken all of it.
    // The first alone is the clock, the second alone is a device that may run fast or
    // stall; the wait is bounded either way.
    const auto earliest = start + length;
    const auto latest = earliest + kMaxOverrun;
    for (;;) {
        if (pump_) {
            pump_();
        }
        const auto now = Clock::now();
        if (now >= latest) {
            break;
        }
        if (now >= earliest && QueuedBytes() == 0) {
            return;
        }
        auto next = now + kPollStep;
        if (now < earliest) {
            next = std::min<Clock::time_point>(next, earliest);
        }
        std::this_thread::sleep_until(std::min<Clock::time_point>(next, latest));
    }
    Stop(); // the device fell behind: what it has not taken yet is dropped
}

} // namespace kvarlin
