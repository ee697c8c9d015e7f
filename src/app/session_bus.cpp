#include "app/session_bus.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kvarlin {
namespace {

// How long a bus may take to answer: a daemon answers in well under a millisecond, a busy
// machine's in a few; a socket still silent after this never answers.
constexpr std::chrono::milliseconds kAnswerWithin{500};

// The address the bus library says no bus is at, and fails on at once.
constexpr char kNoBus[] = "disabled:";

struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// One unix address of the bus library's form, «unix:path=/run/user/1000/bus,guid=…» or
// «unix:abstract=/tmp/dbus-…»; nothing for every other form (those are left as they are).
std::optional<SocketAddress> UnixAddress(std::string_view entry) {
    constexpr std::string_view kUnix = "unix:";
    if (entry.substr(0, kUnix.size()) != kUnix) {
        return std::nullopt;
    }
    entry.remove_prefix(kUnix.size());
    while (!entry.empty()) {
        const std::size_t comma = entry.find(',');
        const std::string_view pair = entry.substr(0, comma);
        entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = pair.substr(0, equals);
        const std::string_view value = pair.substr(equals + 1);
        const bool abstract = key == "abstract";
        if ((key != "path" && !abstract) || value.empty() || value.find('%') != value.npos) {
            continue; // escaped bytes: a name this reader does not spell out
        }
        SocketAddress a;
        a.address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0; // a leading NUL: the abstract namespace
        if (value.size() + offset >= sizeof a.address.sun_path) {
            return std::nullopt;
        }
        std::memcpy(a.address.sun_path + offset, value.data(), value.size());
        a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + value.size() +
                                          (abstract ? 0 : 1));
        return a;
    }
    return std::nullopt;
}

// Waits for `events` on `fd` until `deadline`.
bool Ready(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, events, 0};
        const int got = poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (got > 0) {
            return (p.revents & events) != 0;
        }
        if (got == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Whether a bus listens at `a` and answers the first words of a connection: the byte and
// the EXTERNAL authentication that every client of the bus sends first.
bool Answers(const SocketAddress& a) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWithin;
    bool answered = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0 ||
        ((errno == EAGAIN || errno == EINPROGRESS) && Ready(fd, POLLOUT, deadline))) {
        std::string hello(1, '\0');
        hello += "AUTH EXTERNAL ";
        for (const char digit : std::to_string(getuid())) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
            hello += hex;
        }
        hello += "\r\n";
        char reply[64];
        answered = send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) ==
                       static_cast<ssize_t>(hello.size()) &&
                   Ready(fd, POLLIN, deadline) && recv(fd, reply, sizeof reply, 0) > 0;
    }
    close(fd);
    return answered;
}

} // namespace

void KeepOffSilentBus() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string address;
    if (given != nullptr && *given != '\0') {
        address = given;
    } else {
        // Without an address the library takes the bus socket in the user's runtime folder.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        struct stat socketFile {};
        if (runtime != nullptr && *runtime == '/') {
            const std::string path = std::string(runtime) + "/bus";
            if (stat(path.c_str(), &socketFile) == 0 && S_ISSOCK(socketFile.st_mode)) {
                address = "unix:path=" + path;
            }
        }
        if (address.empty()) {
            setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
            return;
        }
    }
    // The library tries the addresses in their order; the first is the one it meets.
    const std::optional<SocketAddress> first = UnixAddress(address.substr(0, address.find(';')));
    if (first && !Answers(*first)) {
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    }
}

} // namespace kvarlin
