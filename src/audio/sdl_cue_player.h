#pragma once

#include "rules/cue_player.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace kvarlin {

// Plays the cues from `soundDir` on one SDL audio device opened at start-up.
// `pump` is called again and again while a synchronous cue plays, so that the window can
// repaint; it must return promptly and must not run any handler of the game.
class SdlCuePlayer final : public CuePlayer {
public:
    using Pump = std::function<void()>;
    SdlCuePlayer(std::filesystem::path soundDir, Pump pump);
    ~SdlCuePlayer() override;
    SdlCuePlayer(const SdlCuePlayer&) = delete;
    SdlCuePlayer& operator=(const SdlCuePlayer&) = delete;

    void PlayCue(std::string_view fileName, CueMode mode) override;

private:
    std::filesystem::path soundDir_;
    Pump pump_;
};

} // namespace kvarlin
