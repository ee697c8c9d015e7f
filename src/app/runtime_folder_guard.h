#pragma once

#include <optional>
#include <string>

namespace kvarlin {

// The game writes nothing, and keeps Qt from making a folder of its own where the session
// has no runtime folder: choosing its platform theme while the application is made, Qt
// looks for a Flatpak's "flatpak-info" in the runtime folder, and without XDG_RUNTIME_DIR
// it makes one for that, TMPDIR/runtime-USER; and it makes the folder XDG_RUNTIME_DIR names
// when that is missing, or relative (in the current folder). Such a value is dropped, as if
// the session had none, and while this object lives the fallback cannot be made. (A session bus
// that libdbus would launch is kept off by KeepOffSilentBus.) Made before the QApplication
// and dropped once it is made.
class RuntimeFolderGuard {
public:
    RuntimeFolderGuard();
    ~RuntimeFolderGuard();
    RuntimeFolderGuard(const RuntimeFolderGuard&) = delete;
    RuntimeFolderGuard& operator=(const RuntimeFolderGuard&) = delete;

    // Whether a message from Qt is its note about the missing runtime folder, which is
    // expected here and tells the player nothing.
    static bool IsRuntimeFolderNote(const char* message);

private:
    bool tmpdirMoved_ = false;
    std::optional<std::string> tmpdir_; // TMPDIR as it was
};

} // namespace kvarlin
