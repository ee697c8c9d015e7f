// kvarlin-cue-latency SOUND_DIR [RUNS]
// Time from PlayCue to the moment the audio device takes the cue's first samples (SDL's
// audio thread moving them off the queue), for the first cue of a run and for later ones.
// Each run is a process of its own, so that the first cue of each run is truly the first:
//   first      new.wav, the first cue after the player was opened (as the game opens it
//              once its first frame is on screen)
//   later      new.wav again, remembered from the first time
//   other      sound.wav, a later cue read for the first time
//   cold       new.wav with the player opened inside the call, as when the first click
//              comes before the sound was opened (the module's loading itself not counted)
// and how long the cold PlayCue itself held its caller, the window's thread in the game.
// The device opens on its own thread and a fresh stream starts with the player's lead-in
// (20 ms of silence), both counted in. With no device to be had, a cue's latency is counted
// as the 2 s waited for it, and the hold still measured.
// Prints the median and the 90th percentile of each, in milliseconds.
#include "audio/sdl_cue_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The bytes that the cue takes on the device's queue: the game's cues are already in the
// device's format, so these are the WAV's own samples.
std::uint32_t QueuedSizeOf(const std::filesystem::path& file) {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    if (SDL_LoadWAV(file.c_str(), &format, &data, &size) == nullptr) {
        std::fprintf(stderr, "kvarlin-cue-latency: %s: %s\n", file.c_str(), SDL_GetError());
        std::exit(1);
    }
    SDL_FreeWAV(data);
    return size;
}

// Plays `cue` and waits until the device has taken some of it; the time since `start`.
// `held`, when given, is how long PlayCue itself took.
double MsToFirstSample(kvarlin::SdlCuePlayer& player, kvarlin::Cue cue, std::uint32_t full,
                       Clock::time_point start, double* held = nullptr) {
    player.PlayCue(cue, kvarlin::CueMode::Asynchronous);
    if (held != nullptr) {
        *held = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while ((!player.DeviceOpen() || player.QueuedBytes() >= full) && Clock::now() < deadline) {
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kFigures = 5;

// One run: the four figures, written to `out`.
void Run(const std::filesystem::path& soundDir, int out) {
    using kvarlin::Cue;
    const std::uint32_t newSize = QueuedSizeOf(soundDir / kvarlin::CueFileName(Cue::NewWord));
    const std::uint32_t soundSize = QueuedSizeOf(soundDir / kvarlin::CueFileName(Cue::MoveBegins));
    double figures[kFigures];
    {
        auto start = Clock::now();
        kvarlin::SdlCuePlayer cold(soundDir, {});
        figures[3] = MsToFirstSample(cold, Cue::NewWord, newSize, start, &figures[4]);
    }
    kvarlin::SdlCuePlayer player(soundDir, {});
    // The game opens the device when idle; the first click comes some time later. The
    // pauses vary by up to one device buffer, so that a cue meets the device's audio
    // thread at any moment of its round and not at the same one every run.
    std::srand(static_cast<unsigned>(getpid()));
    const auto pause = [](Uint32 ms) { SDL_Delay(ms + static_cast<Uint32>(std::rand() % 12)); };
    pause(200);
    figures[0] = MsToFirstSample(player, Cue::NewWord, newSize, Clock::now());
    pause(100);
    figures[1] = MsToFirstSample(player, Cue::NewWord, newSize, Clock::now());
    pause(100);
    figures[2] = MsToFirstSample(player, Cue::MoveBegins, soundSize, Clock::now());
    if (write(out, figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) {
        std::_Exit(1);
    }
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvarlin-cue-latency SOUND_DIR [RUNS]\n");
        return 64;
    }
    const std::filesystem::path soundDir = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 31;
    std::vector<double> results[kFigures];
    for (int i = 0; i < runs; ++i) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return 1;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            Run(soundDir, pipeEnds[1]);
            std::_Exit(0);
        }
        close(pipeEnds[1]);
        double figures[kFigures];
        const bool got =
            read(pipeEnds[0], figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got) {
            std::fprintf(stderr, "kvarlin-cue-latency: run %d gave nothing\n", i);
            return 1;
        }
        for (int k = 0; k < kFigures; ++k) {
            results[k].push_back(figures[k]);
        }
    }
    const char* const labels[] = {"first cue", "later cue (same file)", "later cue (new file)",
                                  "cold first cue (device opened in the call)",
                                  "the cold PlayCue's own hold of its caller"};
    std::printf("PlayCue to the first sample taken by the device, %d runs (ms):\n", runs);
    for (int k = 0; k < kFigures; ++k) {
        std::printf("  %-44s median %6.2f   p90 %6.2f\n", labels[k], Percentile(results[k], 0.5),
                    Percentile(results[k], 0.9));
    }
    const double margin = Percentile(results[0], 0.5) - Percentile(results[1], 0.5);
    std::printf("  first - later: %+.2f ms (goal <= +5 ms) %s\n", margin,
                margin <= 5.0 ? "met" : "MISSED");
    return 0;
}
