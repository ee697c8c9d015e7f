#include "audio/sdl_audio_device.h"

#include "base/utf8.h"
#include "rules/names.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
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

struct SdlAudioDevice::Core {
    // SDL's side, touched by the device's thread (Open, Close) and, while a device is open,
    // by the player's queue calls.
    std::atomic<SDL_AudioDeviceID> device{0};
    bool initialised = false;

    std::mutex mutex; // over what follows
    std::condition_variable wake;
    std::condition_variable idle;
    std::string driver;
    std::deque<std::function<void()>> tasks;
    Clock::time_point ringAt;
    std::function<void()> ring;
    bool ringing = false; // false once StopWaking has been called
    bool busy = false;    // a task or the alarm runs
    bool stopped = false; // the device has ended: run what is left, then leave
    bool left = false;    // the thread has left

    bool Open() {
        if (!initialised) {
            initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (!initialised) {
                SDL_ClearError();
                return false;
            }
            QuietAlsa();
        }
        device = OpenSdlDevice();
        if (device == 0) {
            Quit();
            return false;
        }
        {
            const std::lock_guard lock(mutex);
            const char* name = SDL_GetCurrentAudioDriver();
            driver = name != nullptr ? name : "";
        }
        SDL_ClearError();
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    void Close() {
        if (device != 0) {
            SDL_CloseAudioDevice(device);
            device = 0;
        }
        Quit();
    }

    void Quit() {
        if (initialised) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            initialised = false;
        }
        SDL_ClearError();
    }

    // The thread: the tasks in order, the alarm at its time, and no wake-up in between.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            std::function<void()> next;
            if (!tasks.empty()) {
                next = std::move(tasks.front());
                tasks.pop_front();
            } else if (stopped) {
                break;
            } else if (ring && Clock::now() >= ringAt) {
                next = std::exchange(ring, nullptr);
            } else if (ring) {
                wake.wait_until(lock, ringAt);
                continue;
            } else {
                wake.wait(lock);
                continue;
            }
            busy = true;
            lock.unlock();
            next();
            lock.lock();
            busy = false;
            idle.notify_all();
        }
        lock.unlock();
        Close();
        SDL_TLSCleanup(); // what SDL keeps for this thread, its last error among it
        lock.lock();
        left = true;
        idle.notify_all();
    }
};

SdlAudioDevice::SdlAudioDevice() : core_(std::make_shared<Core>()) {
    // The window toolkit owns Ctrl+C and the rest; SDL is here for sound alone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // What the desktop's mixer shows for the game's stream (the role for SDL's PipeWire
    // driver; the program names it for PulseAudio's, with the icon).
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, ToUtf8(kAppTitle).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, ToUtf8(kSoundStreamName).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    core_->ringing = true;
    thread_ = std::thread([core = core_] { core->Run(); });
}

SdlAudioDevice::~SdlAudioDevice() {
    std::unique_lock lock(core_->mutex);
    core_->stopped = true;
    core_->ring = nullptr;
    core_->wake.notify_one();
    if (core_->idle.wait_for(lock, kEndWait, [this] { return core_->left; })) {
        lock.unlock();
        thread_.join();
    } else {
        // Held by a sound server: the thread keeps what it shares and ends on its own.
        lock.unlock();
        thread_.detach();
    }
}

std::string SdlAudioDevice::DriverName() const {
    const std::lock_guard lock(core_->mutex);
    return core_->driver;
}

bool SdlAudioDevice::Open() {
    const std::shared_ptr<Core> core = core_; // should the device end meanwhile
    return core->Open();
}

void SdlAudioDevice::Close() {
    const std::shared_ptr<Core> core = core_;
    core->Close();
}

std::uint32_t SdlAudioDevice::QueuedBytes() const {
    return SDL_GetQueuedAudioSize(core_->device);
}

void SdlAudioDevice::Queue(std::span<const std::int16_t> samples) {
    SDL_QueueAudio(core_->device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void SdlAudioDevice::ClearQueue() {
    SDL_ClearQueuedAudio(core_->device);
}

void SdlAudioDevice::Hold() {
    SDL_LockAudioDevice(core_->device);
}

void SdlAudioDevice::Release() {
    SDL_UnlockAudioDevice(core_->device);
}

AudioDevice::Clock::time_point SdlAudioDevice::Now() const {
    return Clock::now();
}

void SdlAudioDevice::SleepUntil(Clock::time_point until) {
    std::this_thread::sleep_until(until);
}

void SdlAudioDevice::Post(std::function<void()> task) {
    const std::lock_guard lock(core_->mutex);
    core_->tasks.push_back(std::move(task));
    core_->wake.notify_one();
}

void SdlAudioDevice::WakeAt(Clock::time_point when, std::function<void()> ring) {
    const std::lock_guard lock(core_->mutex);
    if (!core_->ringing) {
        return;
    }
    core_->ringAt = when;
    core_->ring = std::move(ring);
    core_->wake.notify_one();
}

void SdlAudioDevice::StopWaking() {
    const std::lock_guard lock(core_->mutex);
    core_->ringing = false;
    core_->ring = nullptr;
    core_->wake.notify_one();
}

bool SdlAudioDevice::Finish(std::chrono::milliseconds longest) {
    std::unique_lock lock(core_->mutex);
    return core_->idle.wait_for(lock, longest,
                                [this] { return core_->tasks.empty() && !core_->busy; });
}

} // namespace kvarlin
