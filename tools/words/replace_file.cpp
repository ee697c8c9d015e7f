#include "replace_file.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarlin {
namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// The new file's name while it is being written; empty when there is none. A signal
// handler reads it, so it is a plain buffer, written only while those signals are blocked.
char gTemporary[PATH_MAX + 1];

extern "C" void RemoveTemporaryAndEnd(int signal) {
    if (gTemporary[0] != '\0') {
        ::unlink(gTemporary);
    }
    // The handler was reset by SA_RESETHAND: the signal now ends the tool as it would have.
    ::raise(signal);
}

// Blocks the ending signals for as long as it lives, so that gTemporary and the files on
// disk change together.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kEndingSignals) {
            sigaddset(&set, signal);
        }
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

void RemoveTemporaryOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) {
        sigaction(signal, &action, nullptr);
    }
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

bool Said(const fs::path& target, const std::string& why) {
    std::cerr << target.string() << ": " << why << '\n';
    return false;
}

bool SaidErrno(const fs::path& target, const char* what) {
    return Said(target, std::string(what) + ": " + std::strerror(errno));
}

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The new file takes the place of the old one. When the old one was there, the two are
// swapped in one step and the one that comes out is checked to be the file that was looked
// at: something put at the target meanwhile is swapped back, never replaced. When nothing
// was there, nothing that has appeared meanwhile is replaced either.
bool MoveIntoPlace(const fs::path& target, const std::optional<struct stat>& old) {
    const char* temporary = gTemporary;
    if (!old) {
        if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno == EEXIST) {
            return Said(target, "appeared while the list was written; left as it is");
        }
    } else if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        struct stat out {};
        if (::lstat(temporary, &out) == 0 && out.st_dev == old->st_dev &&
            out.st_ino == old->st_ino) {
            ::unlink(temporary); // the old file, now under the temporary name
            return true;
        }
        ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
        return Said(target, "was replaced by another file while the list was written; "
                            "left as it is");
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return SaidErrno(target, "cannot be written");
    }
    // A file system that cannot swap or refuse: the plain rename.
    if (::rename(temporary, target.c_str()) != 0) {
        return SaidErrno(target, "cannot be written");
    }
    return true;
}

} // namespace

bool ReplaceFile(const fs::path& target, const std::string& bytes) {
    std::optional<struct stat> old;
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0) {
        old = status;
    } else if (errno != ENOENT) {
        return SaidErrno(target, "cannot be written");
    }
    if (old && !S_ISREG(old->st_mode) && !S_ISLNK(old->st_mode)) {
        return Said(target, std::string("is ") + KindOf(old->st_mode) +
                                "; only a regular file is replaced, so it is left as it is");
    }
    if (old && S_ISREG(old->st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS)) {
        return SaidErrno(target, "may not be written by you, so it is left as it is");
    }

    // A short name in the target's own folder: a rename never crosses file systems, and a
    // target name of the longest legal length still leaves room for it.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string pattern = (folder / ".kvw-XXXXXX").string();
    if (pattern.size() > PATH_MAX) {
        return Said(target, "cannot be written: its folder's name is too long");
    }
    RemoveTemporaryOnSignals();
    int fd = -1;
    {
        const EndingSignalsBlocked blocked;
        std::strcpy(gTemporary, pattern.c_str());
        fd = ::mkostemp(gTemporary, O_CLOEXEC);
        if (fd < 0) {
            gTemporary[0] = '\0';
            return SaidErrno(target, "cannot be written");
        }
    }

    // mkstemp makes the file for its owner alone. A new word file is for every user, as any
    // new file is under the user's umask; a replaced one keeps what the old one had.
    mode_t mode = 0;
    if (old && S_ISREG(old->st_mode)) {
        mode = old->st_mode & 07777;
        if (::fchown(fd, old->st_uid, old->st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
            // The user may not give the file its owner or group: it becomes the user's,
            // and keeps no set-id bit that would then stand for the user.
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && WriteAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    const EndingSignalsBlocked blocked;
    if (!ok) {
        SaidErrno(target, "cannot be written");
    } else {
        ok = MoveIntoPlace(target, old);
    }
    if (!ok) {
        ::unlink(gTemporary);
    }
    gTemporary[0] = '\0';
    return ok;
}

} // namespace kvarlin
