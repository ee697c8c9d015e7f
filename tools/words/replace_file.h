#pragma once

#include <filesystem>
#include <string>

namespace kvarlin {

// Puts `bytes` at `target`, which must be absent, a regular file, or a symbolic link (the
// link itself is replaced by the new file, and the file it led to is left as it was).
// Anything else there (a folder, a device, a pipe, a socket) is refused, and so is a
// regular file that the user may not write. The bytes go into a new file with a short name
// in the target's folder, which is then renamed into place, so a failure or an interruption
// (SIGINT, SIGTERM, SIGHUP) never leaves a partial target or the new file behind. A
// replaced file's mode is kept, and its owner and group where the user may give them.
// On failure, says why on stderr and returns false.
bool ReplaceFile(const std::filesystem::path& target, const std::string& bytes);

} // namespace kvarlin
