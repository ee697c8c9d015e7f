#include "wordlist/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kvarlin {

RegularFile::RegularFile(const std::filesystem::path& path, std::uintmax_t largest) {
    // O_NONBLOCK: opening a pipe or a device returns at once instead of waiting for the
    // other end. O_NOCTTY: a terminal put in the file's place does not become ours.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        // ENOENT is also what a link that leads nowhere gives; a loop of links (ELOOP),
        // a denied permission and the rest mean that something is there but cannot be read.
        problem_ = errno == ENOENT ? OpenProblem::Missing : OpenProblem::Unreadable;
        return;
    }
    if (::fstat(fd_, &status_) != 0) {
        problem_ = OpenProblem::Unreadable;
    } else if (S_ISDIR(status_.st_mode)) {
        problem_ = OpenProblem::IsDirectory;
    } else if (!S_ISREG(status_.st_mode)) {
        problem_ = OpenProblem::NotRegular;
    } else if (status_.st_size < 0 || static_cast<std::uintmax_t>(status_.st_size) > largest) {
        problem_ = OpenProblem::TooLarge;
    }
    if (problem_ != OpenProblem::None) {
        ::close(fd_);
        fd_ = -1;
    }
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RegularFile::ReadAll(std::string& bytes) const {
    if (fd_ < 0) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(status_.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            bytes.clear();
            return false;
        }
        if (got == 0) {
            break; // the file was cut short after fstat
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

} // namespace kvarlin
