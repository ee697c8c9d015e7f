#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include <sys/types.h>

namespace kvarlin {

// Takes the bytes of the new file, in pieces; false when they could not be written.
using FileSink = std::function<bool(std::string_view)>;
// Hands every byte of the new file to the sink; false when it stopped.
using FileContent = std::function<bool(const FileSink&)>;

// A file that the new one must not take the place of: the source it was made from.
struct SourceFile {
    dev_t device;
    ino_t inode;
};

// Puts the content at `target`, which must be absent, a regular file, or a symbolic link
// (the link itself is replaced by the new file, and the file it led to is left as it was).
// Anything else there (a folder, a device, a pipe, a socket) is refused, and so is a
// regular file that the user may not write, and `source` unless `force`. The target's
// folder is opened once and every step is taken in it through that descriptor, so a link
// on the way that is turned elsewhere meanwhile cannot split the run. The bytes go into a
// new file with a short name there, which is then renamed into place; a failure, or any
// signal that ends the tool, never leaves a partial target or the new file behind (but
// SIGKILL, which nothing outlives). A replaced file's mode is kept, and its owner and group
// where the user may give them. On failure, says why on stderr (after the new file is gone)
// and returns false.
bool ReplaceFile(const std::filesystem::path& target, const FileContent& content,
                 std::optional<SourceFile> source, bool force);

// What a file of `mode` is, for a message: "a folder", "a named pipe (FIFO)", and so on.
const char* KindOf(mode_t mode);

} // namespace kvarlin
