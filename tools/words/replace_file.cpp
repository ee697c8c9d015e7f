#include "replace_file.h"

#include "shown_text.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarlin {
namespace {

namespace fs = std::filesystem;

// Every signal whose default action ends the process, SIGKILL aside: the terminal's, the
// timers', the file-size and CPU limits, a broken pipe, the user's and the real-time ones,
// and the faults.
std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        signals.push_back(signal);
    }
    return signals;
}

// The new file's name in its folder, and that folder's descriptor; the name is empty when
// there is no new file. A signal handler reads them, so they are plain, written only while
// the ending signals are blocked.
char gTemporary[NAME_MAX + 1];
volatile int gFolder = -1;

extern "C" void RemoveTemporaryAndEnd(int signal) {
    if (gTemporary[0] != '\0' && gFolder >= 0) {
        ::unlinkat(gFolder, gTemporary, 0);
    }
    // The handler was reset by SA_RESETHAND: once the handler returns, the signal ends the
    // tool as it would have.
    ::raise(signal);
}

sigset_t EndingSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : EndingSignals()) {
        sigaddset(&set, signal);
    }
    return set;
}

// Blocks the ending signals for as long as it lives, so that gTemporary and the files on
// disk change together.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked() {
        const sigset_t set = EndingSet();
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// The handler goes on every ending signal left at its default; one that the caller chose to
// ignore stays ignored (a write past the file-size limit then fails, and the failure path
// removes the file), and one with a handler of its own keeps it.
void RemoveTemporaryOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    action.sa_mask = EndingSet();
    for (const int signal : EndingSignals()) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
            sigaction(signal, &action, nullptr);
        }
    }
}

bool Said(const fs::path& target, const std::string& why) {
    std::cerr << ShownBytes(target.native()) << ": " << why << '\n';
    return false;
}

bool SaidError(const fs::path& target, const char* what, int error) {
    return Said(target, std::string(what) + ": " + std::strerror(error));
}

bool WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            if (wrote == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Makes the new file under a fresh short name in the folder, the name kept in gTemporary.
int MakeTemporary(int folder) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    auto seed = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (::getpid() << 16));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".kvw-";
        for (int i = 0; i < 6; ++i) {
            seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
            name += kLetters[seed % (sizeof kLetters - 1)];
        }
        const EndingSignalsBlocked blocked;
        std::strcpy(gTemporary, name.c_str());
        const int fd = ::openat(folder, gTemporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return fd;
        }
        const int error = errno;
        gTemporary[0] = '\0';
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Removes the new file, if there is one; errno is kept for the message that follows.
void RemoveTemporary(int folder) {
    const int error = errno;
    const EndingSignalsBlocked blocked;
    if (gTemporary[0] != '\0') {
        ::unlinkat(folder, gTemporary, 0);
        gTemporary[0] = '\0';
    }
    errno = error;
}

// The new file takes the place of the old one. When the old one was there, the two are
// swapped in one step and the one that comes out is checked to be the file that was looked
// at: something put at the target meanwhile is swapped back, never replaced. When nothing
// was there, nothing that has appeared meanwhile is replaced either. The new file's name is
// gone either way when this returns.
bool MoveIntoPlace(int folder, const char* name, const fs::path& target,
                   const std::optional<struct stat>& old) {
    const EndingSignalsBlocked blocked;
    if (!old) {
        if (::renameat2(folder, gTemporary, folder, name, RENAME_NOREPLACE) == 0) {
            gTemporary[0] = '\0';
            return true;
        }
        if (errno == EEXIST) {
            RemoveTemporary(folder);
            return Said(target, "appeared while the list was written; left as it is");
        }
    } else if (::renameat2(folder, gTemporary, folder, name, RENAME_EXCHANGE) == 0) {
        struct stat out {};
        if (::fstatat(folder, gTemporary, &out, AT_SYMLINK_NOFOLLOW) == 0 &&
            out.st_dev == old->st_dev && out.st_ino == old->st_ino) {
            RemoveTemporary(folder); // the old file, now under the temporary name
            return true;
        }
        ::renameat2(folder, gTemporary, folder, name, RENAME_EXCHANGE);
        RemoveTemporary(folder);
        return Said(target, "was replaced by another file while the list was written; "
                            "left as it is");
    }
    if (errno != EINVAL && errno != ENOSYS) {
        RemoveTemporary(folder);
        return SaidError(target, "cannot be written", errno);
    }
    // A file system that cannot swap or refuse: the plain rename.
    if (::renameat(folder, gTemporary, folder, name) != 0) {
        RemoveTemporary(folder);
        return SaidError(target, "cannot be written", errno);
    }
    gTemporary[0] = '\0';
    return true;
}

// The target's folder, opened once, and the target's name in it.
class Folder {
public:
    explicit Folder(const fs::path& target) {
        const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
        fd_ = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        error_ = errno;
    }
    ~Folder() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int Fd() const { return fd_; }
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

bool Write(int folder, const fs::path& target, const std::optional<struct stat>& old,
           const FileContent& content) {
    RemoveTemporaryOnSignals();
    const int fd = MakeTemporary(folder);
    if (fd < 0) {
        return SaidError(target, "cannot be written", errno);
    }
    // A new file is for every user, as any new file is under the user's umask; a replaced
    // one keeps what the old one had.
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
    ok = ok && content([fd](std::string_view piece) { return WriteAll(fd, piece); });
    ok = ok && ::fsync(fd) == 0;
    const int error = ok ? 0 : errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        errno = error != 0 ? error : errno;
        RemoveTemporary(folder);
        return SaidError(target, "cannot be written", errno);
    }
    return MoveIntoPlace(folder, target.filename().c_str(), target, old);
}

} // namespace

bool ReplaceFile(const fs::path& target, const FileContent& content,
                 std::optional<SourceFile> source, bool force) {
    const std::string name = target.filename().native();
    if (name.empty() || name == "." || name == "..") {
        return Said(target, "names a folder, not a file; left as it is");
    }
    const Folder folder(target);
    if (folder.Fd() < 0) {
        return SaidError(target, "cannot be written", folder.Error());
    }
    std::optional<struct stat> old;
    struct stat status {};
    if (::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        old = status;
    } else if (errno != ENOENT) {
        return SaidError(target, "cannot be written", errno);
    }
    if (old && !S_ISREG(old->st_mode) && !S_ISLNK(old->st_mode)) {
        return Said(target, std::string("is ") + KindOf(old->st_mode) +
                                "; only a regular file is replaced, so it is left as it is");
    }
    if (old && source && !force) {
        struct stat led {};
        const bool same =
            (old->st_dev == source->device && old->st_ino == source->inode) ||
            (S_ISLNK(old->st_mode) && ::fstatat(folder.Fd(), name.c_str(), &led, 0) == 0 &&
             led.st_dev == source->device && led.st_ino == source->inode);
        if (same) {
            return Said(target, "is the list being encoded; left as it is (--force "
                                "writes over it all the same)");
        }
    }
    if (old && S_ISREG(old->st_mode) &&
        ::faccessat(folder.Fd(), name.c_str(), W_OK, AT_EACCESS) != 0) {
        return SaidError(target, "may not be written by you, so it is left as it is", errno);
    }
    {
        const EndingSignalsBlocked blocked;
        gFolder = folder.Fd();
    }
    const bool ok = Write(folder.Fd(), target, old, content);
    {
        const EndingSignalsBlocked blocked;
        gFolder = -1;
    }
    return ok;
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

} // namespace kvarlin
