#include "audio/sdl_audio_device.h"

#include "base/utf8.h"
#include "rules/names.h"

#include <SDL.h>
#include <dlfcn.h>

#include <utility>

namespace kvarlin {
namespace {

// 512 frames are 11.6 ms: a cue starts promptly, and closing the device (which lets SDL's
// audio thread play out two buffers) stays short.
constexpr Uint16 kBufferFrames = 512;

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
    wanted.freq = AudioDevice::kRate;
    wanted.format = kSdlSampleFormat;
    wanted.channels = kSdlChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = nullptr; // cues are queued
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to the hardware's format itself, and every cue
    // needs converting to this one format only.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

} // namespace

SdlAudioDevice::SdlAudioDevice() {
    // The window toolkit owns Ctrl+C and the rest; SDL is here for sound alone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // What the desktop's mixer shows for the game's stream (the role for SDL's PipeWire
    // driver; the program names it for PulseAudio's, with the icon).
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, ToUtf8(kAppTitle).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, ToUtf8(kSoundStreamName).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (initialised_) {
        QuietAlsa();
    }
    SDL_ClearError();
    alarm_ = std::thread([this] { RunAlarm(); });
}

SdlAudioDevice::~SdlAudioDevice() {
    StopWaking();
    if (device_ != 0) {
        Close();
    }
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string SdlAudioDevice::DriverName() const {
    const char* name = initialised_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? std::string(name) : std::string();
}

bool SdlAudioDevice::Open() {
    if (initialised_) {
        device_ = OpenSdlDevice();
    }
    if (device_ == 0 && !onDummy_) {
        // No sound card or sound server: the silent device keeps the cues' timing.
        onDummy_ = true;
        if (initialised_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (initialised_) {
            device_ = OpenSdlDevice();
        }
    }
    SDL_ClearError();
    if (device_ == 0) {
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Close() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

std::uint32_t SdlAudioDevice::QueuedBytes() const {
    return SDL_GetQueuedAudioSize(device_);
}

void SdlAudioDevice::Queue(std::span<const std::int16_t> samples) {
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void SdlAudioDevice::ClearQueue() {
    SDL_ClearQueuedAudio(device_);
}

void SdlAudioDevice::Hold() {
    SDL_LockAudioDevice(device_);
}

void SdlAudioDevice::Release() {
    SDL_UnlockAudioDevice(device_);
}

AudioDevice::Clock::time_point SdlAudioDevice::Now() const {
    return Clock::now();
}

void SdlAudioDevice::SleepUntil(Clock::time_point until) {
    std::this_thread::sleep_until(until);
}

void SdlAudioDevice::WakeAt(Clock::time_point when, std::function<void()> ring) {
    const std::lock_guard lock(alarmMutex_);
    if (stopped_) {
        return;
    }
    ringAt_ = when;
    ring_ = std::move(ring);
    alarmWake_.notify_one();
}

void SdlAudioDevice::StopWaking() {
    {
        const std::lock_guard lock(alarmMutex_);
        stopped_ = true;
        ring_ = nullptr;
        alarmWake_.notify_one();
    }
    if (alarm_.joinable()) {
        alarm_.join();
    }
}

void SdlAudioDevice::RunAlarm() {
    std::unique_lock lock(alarmMutex_);
    while (!stopped_) {
        if (!ring_) {
            alarmWake_.wait(lock);
        } else if (Clock::now() < ringAt_) {
            alarmWake_.wait_until(lock, ringAt_);
        } else {
            const std::function<void()> ring = std::exchange(ring_, nullptr);
            lock.unlock();
            ring();
            lock.lock();
        }
    }
}

} // namespace kvarlin
