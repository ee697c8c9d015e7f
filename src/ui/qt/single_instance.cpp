#include "ui/qt/single_instance.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kvarlin {

SingleInstance::~SingleInstance() {
    if (socket_ >= 0) {
        close(socket_);
    }
}

bool SingleInstance::AnotherCopyRunning() {
    if (socket_ >= 0) {
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false; // without sockets there is no way to tell: let this copy run
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading NUL byte puts the name into the abstract namespace.
    const std::string name = "kvarlin-slov-" + std::to_string(getuid());
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const bool taken = errno == EADDRINUSE;
        close(fd);
        return taken;
    }
    socket_ = fd;
    return false;
}

} // namespace kvarlin
