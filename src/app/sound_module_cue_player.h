#pragma once

#include "audio/sound_module.h"
#include "rules/cue_player.h"

#include <filesystem>
#include <memory>

namespace kvarlin {

// Loads the sound module and makes its cue player when asked to, once the window is on
// screen and the program is idle, or else at the first cue; the player opens the audio
// device itself, on a thread of its own, for each cue that finds it closed. Without the
// module, or without a device it can open, every cue is silence and the game goes on the
// same. The module calls `wait` while a synchronous cue plays: the window's wait, which main
// hands over.
class SoundModuleCuePlayer final : public CuePlayer {
public:
    SoundModuleCuePlayer(std::filesystem::path programDir, KvarlinCueWait wait)
        : programDir_(std::move(programDir)), wait_(wait) {}
    void PlayCue(Cue cue, CueMode mode) override;
    // Loads the module and makes its player, if that has not been done; only once.
    void Open();

private:
    std::filesystem::path programDir_;
    KvarlinCueWait wait_;
    bool opened_ = false;
    std::unique_ptr<CuePlayer> player_;
};

} // namespace kvarlin
