#include "app/nothing_created.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace kvarlin {
namespace {

// A folder in which nobody, root included, can make anything: /proc refuses every mkdir.
constexpr char kNowhere[] = "/proc/self/fdinfo";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// XDG_RUNTIME_DIR as Qt takes it: only an absolute path counts.
bool HasRuntimeFolder() {
    return Variable("XDG_RUNTIME_DIR").rfind('/', 0) == 0;
}

} // namespace

NothingCreated::NothingCreated() {
    if (!HasRuntimeFolder()) {
        // Qt's fallback runtime folder is made in TMPDIR.
        if (const char* value = std::getenv("TMPDIR")) {
            tmpdir_ = value;
        }
        ::setenv("TMPDIR", kNowhere, 1);
        tmpdirMoved_ = true;
    }
}

NothingCreated::~NothingCreated() {
    if (!tmpdirMoved_) {
        return;
    }
    if (tmpdir_) {
        ::setenv("TMPDIR", tmpdir_->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

bool NothingCreated::IsRuntimeFolderNote(const char* message) {
    // Qt names the folder as it resolved it: /proc/PID/fdinfo/runtime-USER.
    return std::strncmp(message, "QStandardPaths: ", 16) == 0 &&
           std::strstr(message, "/fdinfo/runtime-") != nullptr;
}

} // namespace kvarlin
