#include "app/single_instance.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kvarlin {
namespace {

// A copy that has just bound the name listens a few microseconds later; a caller that
// comes in between is refused. Asked again for this long, such a copy is seen; a name that
// is still not listened on belongs to someone else.
constexpr int kAsks = 25;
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

// The users whose sockets are bound to the abstract `name`, as the kernel lists them
// (sock_diag); nothing when the kernel cannot be asked. This also sees a socket that is
// bound and does not listen: a copy between its bind and its listen, or a squatter.
std::optional<std::vector<uid_t>> BindersOf(const std::string& name) {
    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) {
        return std::nullopt;
    }
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = AF_UNIX;
    ask.request.udiag_states = ~0u;
    ask.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
    if (send(fd, &ask, sizeof ask, 0) != static_cast<ssize_t>(sizeof ask)) {
        close(fd);
        return std::nullopt;
    }
    const std::string wanted = std::string(1, '\0') + name;
    std::vector<uid_t> binders;
    alignas(nlmsghdr) char buffer[16384];
    for (;;) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            close(fd);
            return std::nullopt;
        }
        auto left = static_cast<std::size_t>(got);
        for (std::size_t at = 0; left >= sizeof(nlmsghdr);) {
            const auto* header = reinterpret_cast<const nlmsghdr*>(buffer + at);
            if (header->nlmsg_len < sizeof(nlmsghdr) || header->nlmsg_len > left) {
                break;
            }
            if (header->nlmsg_type == NLMSG_DONE) {
                close(fd);
                return binders;
            }
            if (header->nlmsg_type == NLMSG_ERROR) {
                close(fd);
                return std::nullopt;
            }
            // The message, then its attributes, each a length, a type and its data.
            const std::size_t end = at + header->nlmsg_len;
            std::size_t attr = at + NLMSG_LENGTH(sizeof(unix_diag_msg));
            std::string bound;
            std::optional<uid_t> uid;
            while (attr + sizeof(rtattr) <= end) {
                const auto* a = reinterpret_cast<const rtattr*>(buffer + attr);
                if (a->rta_len < sizeof(rtattr) || attr + a->rta_len > end) {
                    break;
                }
                const char* data = buffer + attr + RTA_LENGTH(0);
                const std::size_t size = a->rta_len - RTA_LENGTH(0);
                if (a->rta_type == UNIX_DIAG_NAME) {
                    bound.assign(data, size);
                } else if (a->rta_type == UNIX_DIAG_UID && size >= sizeof(uid_t)) {
                    uid_t value;
                    std::memcpy(&value, data, sizeof value);
                    uid = value;
                }
                attr += RTA_ALIGN(a->rta_len);
            }
            if (uid && bound == wanted) {
                binders.push_back(*uid);
            }
            const std::size_t step = NLMSG_ALIGN(header->nlmsg_len);
            at += step;
            left = step < left ? left - step : 0;
        }
    }
}

} // namespace

SingleInstance::SingleInstance() : name_("kvarlin-slov-" + std::to_string(getuid())) {}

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
    // Callers are let in and sent away at once, so that however many copies ask, or
    // however many connections another user leaves open, the queue never fills.
    callers_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
    QObject::connect(callers_.get(), &QSocketNotifier::activated, [this] { TakeCallers(); });
    return true;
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
    if (socket_ >= 0) {
        return true;
    }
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
            // A copy between bind and listen, one that has just ended, or a squatter that
            // does not listen: the kernel tells whose socket it is.
            if (const auto binders = BindersOf(name_)) {
                if (std::find(binders->begin(), binders->end(), getuid()) != binders->end()) {
                    return false;
                }
                if (!binders->empty()) {
                    return true;
                }
            }
            break;
        }
        std::this_thread::sleep_for(kAskAgainAfter);
    }
    return true;
}

} // namespace kvarlin
