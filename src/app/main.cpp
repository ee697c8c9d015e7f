// «Кварлин слов»: the program. Everything it needs lies beside it: words.dat, sound/ and
// the sound module.
#include "app/app_id.h"
#include "app/first_frame.h"
#include "app/no_display.h"
#include "app/program_folder.h"
#include "app/program_host.h"
#include "app/runtime_folder_guard.h"
#include "app/session_bus.h"
#include "app/sound_module_cue_player.h"
#include "rules/random_source.h"
#include "rules/texts.h"
#include "ui/input/cue_wait.h"
#include "ui/window/game_window.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv) {
    // The desktop's mixer shows the game's stream with the game's icon, found by its id, and
    // as a game's sounds: PulseAudio's client library (which pipewire-pulse serves too) reads
    // these when the sound module connects, and SDL's PulseAudio driver names no role. Set
    // before any thread starts; a player's own values stay.
    setenv("PULSE_PROP_application.id", kvarlin::kAppId, 0);
    setenv("PULSE_PROP_application.icon_name", kvarlin::kAppId, 0);
    setenv("PULSE_PROP_media.role", "game", 0);
    // The game reads no command line, and Qt gets none either: it would take -style,
    // -reverse, -qwindowtitle and more from it.
    char programName[] = "kvarlin";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
    // Never the current folder: words.dat, sound/ and the sound module are the ones beside
    // the program file, or none.
    const std::optional<std::filesystem::path> folder = kvarlin::ProgramFolder();
    if (!folder) {
        std::fputs(kvarlin::kNoProgramFolderText, stderr);
        return 1;
    }
    const std::filesystem::path& programDir = *folder;
    kvarlin::ProgramHost host(programDir, kvarlin::CopyCheck::OnePerUser);
    // A second copy ends here, at once and silently, before it meets the display or a
    // session bus: the one-copy socket alone decides, and the start-up's own test of it
    // then finds the claim made.
    if (!host.ClaimOnlyCopy()) {
        return 0;
    }
    kvarlin::KeepOffSilentBus();
    std::optional<kvarlin::RuntimeFolderGuard> runtimeFolderGuard(std::in_place);
    std::optional<kvarlin::NoDisplayMessage> noDisplay(
        std::in_place, kvarlin::RuntimeFolderGuard::IsRuntimeFolderNote);
    QApplication app(qtArgc, qtArgv);
    noDisplay.reset();
    runtimeFolderGuard.reset();
    QApplication::setApplicationName(QStringLiteral("kvarlin"));
    QApplication::setDesktopFileName(QLatin1String(kvarlin::kAppId));
    // Compiled in: a search of the icon themes would cost the first frame more than the
    // whole window does. The desktop entry names the theme's icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kvarlin/icon.png")));

    kvarlin::ClockRandom random;
    kvarlin::SoundModuleCuePlayer cues(programDir, kvarlin::WaitWhileCuePlays);
    kvarlin::GameWindow window(host, cues, random);
    if (!window.Load()) {
        return host.ExitStatus();
    }
    window.show();
    // The sound is made ready before the first click, but after the first frame.
    kvarlin::AfterFirstFrame(window, [&cues] { cues.Open(); });
    return QApplication::exec();
}
