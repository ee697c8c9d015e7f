#include "app/sound_module_cue_player.h"

#include "audio/sound_module.h"
#include "ui/qt/cue_wait.h"

#include <QFile>
#include <QLibrary>

namespace kvarlin {

void SoundModuleCuePlayer::Open() {
    if (opened_) {
        return;
    }
    opened_ = true;
    // The module stays loaded for the rest of the program: QLibrary does not unload it.
    QLibrary module(QFile::decodeName((programDir_ / kSoundModuleFile).c_str()));
    if (auto open = reinterpret_cast<KvarlinOpenCuePlayer>(module.resolve(kSoundModuleEntry))) {
        const std::filesystem::path soundDir = programDir_ / "sound";
        player_.reset(open(soundDir.c_str(), RepaintWhileCuePlays));
    }
}

void SoundModuleCuePlayer::PlayCue(Cue cue, CueMode mode) {
    Open();
    if (player_) {
        player_->PlayCue(cue, mode);
    }
}

} // namespace kvarlin
