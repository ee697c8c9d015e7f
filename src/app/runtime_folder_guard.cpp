#include "app/runtime_folder_guard.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace kvarlin {
namespace {

// A folder in which nobody, root included, can make anything: /proc refuses every mkdir.
constexpr char kNowhere[] = "/proc/self/fdinfo";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// XDG_RUNTIME_DIR as the game takes it: an absolute path to a folder that is there. Qt
// makes the folder a value names when it is missing, and takes a relative one from the
// current folder; the session's runtime folder is made by the login, never by a program.
bool HasRuntimeFolder() {
    const std::string value = Variable("XDG_RUNTIME_DIR");
    struct stat status {};
    return value.rfind('/', 0) == 0 && ::stat(value.c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

} // namespace

RuntimeFolderGuard::RuntimeFolderGuard() {
    if (!HasRuntimeFolder()) {
        // A value that names no folder counts as none, for every part of the program.
        ::unsetenv("XDG_RUNTIME_DIR");
        // Qt's fallback runtime folder is made in TMPDIR.
        if (const char* value = std::getenv("TMPDIR")) {
            tmpdir_ = value;
        }
        ::setenv("TMPDIR", kNowhere, 1);
        tmpdirMoved_ = true;
    }
}

RuntimeFolderGuard::~RuntimeFolderGuard() {
    if (!tmpdirMoved_) {
        return;
    }
    if (tmpdir_) {
        ::setenv("TMPDIR", tmpdir_->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

bool RuntimeFolderGuard::IsRuntimeFolderNote(const char* message) {
    // Qt names the folder as it resolved it: /proc/PID/fdinfo/runtime-USER.
    return std::strncmp(message, "QStandardPaths: ", 16) == 0 &&
           std::strstr(message, "/fdinfo/runtime-") != nullptr;
}

} // namespace kvarlin
