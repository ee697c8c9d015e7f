// Bytes as a cue file, played through the game's cue player on SDL's silent dummy device:
// the file looked at, read, held to the header checks, decoded by SDL's WAV reader and
// converted to the device's format, as «новое слово» plays new.wav. Whatever the bytes, the
// player queues no more than the longest cue (and its fade), and no file makes it reserve
// memory out of proportion to the largest cue file (the sanitizers watch the rest).
#include "audio/cue_file.h"
#include "audio/sdl_cue_player.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace kvarlin;
namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what, long figure) {
    std::fprintf(stderr, "cue_file_fuzzer: %s (%ld)\n", what, figure);
    std::abort();
}

// The address space the process has ever reserved, in kB.
long PeakVirtualKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmPeak:", 0) == 0) {
            return std::stol(line.substr(7));
        }
    }
    return -1;
}

// The sound folder of the run, removed at its end; the player plays from it.
struct SoundFolder {
    SoundFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string made = (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : "/tmp") +
                           "/kvarlin-cue-fuzz.XXXXXX";
        if (::mkdtemp(made.data()) == nullptr) {
            Fail("no sound folder could be made", errno);
        }
        path = made;
    }
    ~SoundFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;
    fs::path path;
};

struct Run {
    Run() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        player = std::make_unique<SdlCuePlayer>(folder.path, nullptr);
        baselineKb = PeakVirtualKb();
    }
    SoundFolder folder;
    std::unique_ptr<SdlCuePlayer> player;
    long baselineKb = 0;
};

Run& TheRun() {
    static Run run;
    return run;
}

// Each input under a new file, so that the player never takes it for the one before.
void WriteCue(const fs::path& folder, const std::uint8_t* data, std::size_t size) {
    const fs::path fresh = folder / "fresh.wav";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::rename(fresh, folder / "new.wav");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run& run = TheRun();
    WriteCue(run.folder.path, data, size);
    run.player->PlayFile("new.wav", CueMode::Asynchronous);
    // A cue of the longest length, its fade, and a second for what the device holds.
    constexpr long kMostQueued = (kLongestCue.count() + 1) * SdlCuePlayer::kRate * 2;
    const auto queued = static_cast<long>(run.player->QueuedBytes());
    if (queued > kMostQueued) {
        Fail("more queued than the longest cue", queued);
    }
    // A cue file of at most 4 MiB takes at most 64 MiB decoded and a few times that while
    // converted; a reader that believes a header's sizes reserves gigabytes.
    const long grownKb = PeakVirtualKb() - run.baselineKb;
    if (grownKb > 1024 * 1024) {
        Fail("reserved more than 1 GiB of address space for one cue file (kB)", grownKb);
    }
    return 0;
}
