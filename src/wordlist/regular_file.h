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

// A file opened for reading once, with a descriptor that never waits: a pipe or a device
// put in the file's place is seen by fstat on that same descriptor and refused, never
// read. What fstat said is kept, and the content is read from the same descriptor, so
// nothing can be swapped in between the check and the read.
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
