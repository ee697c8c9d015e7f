#include "app/sound_module_cue_player.h"

#include "base/regular_file.h"

#include <cstdint>

#include <dlfcn.h>

namespace kvarlin {

void SoundModuleCuePlayer::Open() {
    if (opened_) {
        return;
    }
    opened_ = true;
    // Looked at before it is loaded, as every file of the game is: anything but a regular
    // file (a pipe would hold dlopen for ever) is silence. The loader opens it through the
    // descriptor that was looked at, so it loads the file that was checked. The module
    // stays loaded for the rest of the program.
    constexpr std::uintmax_t kLargestModule = std::uintmax_t{64} << 20;
    const LookedAtFile file(programDir_ / kSoundModuleFile, kLargestModule);
    if (file.Problem() != OpenProblem::None) {
        return;
    }
    void* module = ::dlopen(file.OpenedPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return;
    }
    if (auto open = reinterpret_cast<KvarlinOpenCuePlayer>(::dlsym(module, kSoundModuleEntry))) {
        const std::filesystem::path soundDir = programDir_ / "sound";
        player_.reset(open(soundDir.c_str(), wait_));
    }
}

void SoundModuleCuePlayer::PlayCue(Cue cue, CueMode mode) {
    Open();
    if (player_) {
        player_->PlayCue(cue, mode);
    }
}

} // namespace kvarlin
