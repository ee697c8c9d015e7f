#include "app/single_instance.h"

#include "app/app_id.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace kvarlin {
namespace {

// A copy that has just bound the name listens a few microseconds later; a caller that
// comes in between is refused. Asked again for this long (half a second, for a machine
// under load), such a copy is seen; a name that is still not listened on is no copy's.
constexpr int kAsks = 250;
constexpr std::chrono::milliseconds kAskAgainAfter{2};

struct Address {
    sockaddr_un address{};
    socklen_t length = 0;
};

Address AbstractAddress(const std::string& name) {
    Address a;
    a.address.sun_family = AF_UNIX;
    // A leading NUL byte puts the name into the abstract namespace.
    const std::size_t size = std::min(name.size(), sizeof a.address.sun_path - 1);
    std::memcpy(a.address.sun_path + 1, name.data(), size);
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return a;
}

enum class Holder { Us, SomeoneElse, NoAnswer };

// Who listens on `name`: a process of this user, of another user, or no one that answers.
Holder AskHolder(const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return Holder::NoAnswer;
    }
    const Address a = AbstractAddress(name);
    Holder holder = Holder::NoAnswer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0) {
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) {
            holder = peer.uid == getuid() ? Holder::Us : Holder::SomeoneElse;
        }
    }
    close(fd);
    return holder;
}

} // namespace

SingleInstance::SingleInstance()
    : name_(std::string(kOneCopyName) + "-" + std::to_string(getuid())) {}

SingleInstance::~SingleInstance() {
    callers_.reset();
    if (socket_ >= 0) {
        close(socket_);
    }
}

bool SingleInstance::Listen() {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false; // errno tells why
    }
    const Address a = AbstractAddress(name_);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) != 0 ||
        listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return false;
    }
    socket_ = fd;
    WatchCallers();
    return true;
}

void SingleInstance::WatchCallers() {
    // Callers are let in and sent away at once, so that however many copies ask, or
    // however many connections another user leaves open, the queue never fills. That takes
    // the event loop: a claim made before the application object is watched from the next.
    if (callers_ || QCoreApplication::instance() == nullptr) {
        return;
    }
    callers_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
    QObject::connect(callers_.get(), &QSocketNotifier::activated, [this] { TakeCallers(); });
}

void SingleInstance::TakeCallers() {
    for (;;) {
        const int caller = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0) {
            return;
        }
        close(caller);
    }
}

bool SingleInstance::Claim() {
    if (!verdict_) {
        verdict_ = Decide();
    }
    if (socket_ >= 0) {
        WatchCallers();
    }
    return *verdict_;
}

bool SingleInstance::Decide() {
    for (int ask = 0; ask < kAsks; ++ask) {
        if (Listen()) {
            return true;
        }
        if (errno != EADDRINUSE) {
            return true; // without sockets there is no way to tell: let this copy run
        }
        switch (AskHolder(name_)) {
        case Holder::Us:
            return false;
        case Holder::SomeoneElse:
            return true;
        case Holder::NoAnswer:
            // A copy between its bind and its listen, or one that has just ended: asked
            // again. A socket that never listens is taken for no copy.
            break;
        }
        std::this_thread::sleep_for(kAskAgainAfter);
    }
    return true;
}

} // namespace kvarlin
