#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace kvarlin {

enum class OpenProblem {
    None,
    Missing, // no such file, or a link that leads nowhere
    IsDirectory,
    NotRegular, // a pipe, a socket or a device
    TooLarge,
    Unreadable, // a loop of links, no permission, and every other failure
};

// A file looked at without being opened: a descriptor that only names it (O_PATH), and what
// fstat tells of it. Nothing is opened in the file itself, so a pipe's writer, a device's
// driver or a terminal put in a file's place never learns that it was looked at. Whatever
// opens the file afterwards opens it through this descriptor (OpenedPath()), and so opens
// the very file that was checked, even if another has taken its name meanwhile.
class LookedAtFile {
public:
    // Looks at `path` (a link is followed); anything but a regular file of at most
    // `largest` bytes is a problem, and the descriptor is then closed.
    LookedAtFile(const std::filesystem::path& path, std::uintmax_t largest);
    ~LookedAtFile();
    LookedAtFile(const LookedAtFile&) = delete;
    LookedAtFile& operator=(const LookedAtFile&) = delete;

    OpenProblem Problem() const { return problem_; }
    // What fstat told of the file; only meaningful without a problem.
    const struct stat& Status() const { return status_; }
    // The file's name under /proc/self/fd, for a reader that takes a path (dlopen); it
    // names the file that was looked at for as long as this object lives.
    std::string OpenedPath() const;

private:
    int fd_ = -1;
    struct stat status_ {};
    OpenProblem problem_ = OpenProblem::None;
};

// A regular file opened for reading once it has been looked at, from the same descriptor:
// a pipe or a device put in the file's place is refused without ever being opened. What
// fstat said is kept, and the content is read from the opened file, so nothing can be
// swapped in between the check and the read.
class RegularFile {
public:
    // Opens `path`; a problem, if any, is in Problem(), and the file is then closed.
    RegularFile(const std::filesystem::path& path, std::uintmax_t largest);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    OpenProblem Problem() const { return problem_; }
    // What fstat told of the open file; only meaningful without a problem.
    const struct stat& Status() const { return status_; }
    // The whole file, as many bytes as fstat gave. A file that shrinks meanwhile gives
    // what it still holds; false on a read error.
    bool ReadAll(std::string& bytes) const;

private:
    int fd_ = -1;
    struct stat status_ {};
    OpenProblem problem_ = OpenProblem::None;
};

} // namespace kvarlin
