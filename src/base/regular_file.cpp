#include "base/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kvarlin {

LookedAtFile::LookedAtFile(const std::filesystem::path& path, std::uintmax_t largest) {
    // O_PATH opens nothing: no driver's open runs, no pipe's end is taken, no terminal
    // becomes ours; the descriptor serves fstat and a later open through /proc.
    fd_ = ::open(path.c_str(), O_PATH | O_CLOEXEC);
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

LookedAtFile::~LookedAtFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string LookedAtFile::OpenedPath() const {
    return fd_ < 0 ? std::string() : "/proc/self/fd/" + std::to_string(fd_);
}

RegularFile::RegularFile(const std::filesystem::path& path, std::uintmax_t largest) {
    const LookedAtFile looked(path, largest);
    problem_ = looked.Problem();
    if (problem_ != OpenProblem::None) {
        return;
    }
    // Opened through the descriptor that was looked at: the same file, a regular one, so
    // the open cannot wait. O_NOCTTY all the same, should the kernel ever think otherwise.
    fd_ = ::open(looked.OpenedPath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0 || ::fstat(fd_, &status_) != 0 || !S_ISREG(status_.st_mode) ||
        status_.st_dev != looked.Status().st_dev || status_.st_ino != looked.Status().st_ino) {
        problem_ = OpenProblem::Unreadable;
    } else if (static_cast<std::uintmax_t>(status_.st_size) > largest) {
        problem_ = OpenProblem::TooLarge; // grown since it was looked at
    }
    if (problem_ != OpenProblem::None) {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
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
