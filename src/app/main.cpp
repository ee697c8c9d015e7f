// «Кварлин слов»: the program. Everything it needs lies beside it: words.dat and sound/.
#include "audio/sdl_cue_player.h"
#include "rules/random_source.h"
#include "ui/qt/cue_wait.h"
#include "ui/qt/form1.h"
#include "ui/qt/single_instance.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <memory>

namespace {

// The cue player is opened only once start-up has let the program run: a second copy
// ends before it touches the sound device.
class LateCuePlayer final : public kvarlin::CuePlayer {
public:
    void Open(std::unique_ptr<kvarlin::CuePlayer> player) { player_ = std::move(player); }
    void PlayCue(std::string_view fileName, kvarlin::CueMode mode) override {
        if (player_) {
            player_->PlayCue(fileName, mode);
        }
    }

private:
    std::unique_ptr<kvarlin::CuePlayer> player_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvarlin"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kvarlin.Kvarlin"));
    // The icon of the installed game; from the build tree the window has the default one.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.kvarlin.Kvarlin")));

    const std::filesystem::path programDir =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    kvarlin::SingleInstance instance;
    kvarlin::ClockRandom random;
    LateCuePlayer cues;
    kvarlin::Form1 form(
        {cues, random, programDir, [&instance] { return instance.AnotherCopyRunning(); }});
    if (!form.Load()) {
        return form.ExitStatus();
    }
    cues.Open(std::make_unique<kvarlin::SdlCuePlayer>(programDir / "sound",
                                                      kvarlin::RepaintWhileCuePlays));
    form.show();
    return QApplication::exec();
}
