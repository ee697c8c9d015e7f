#pragma once

#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace kvarlin {

// One copy per user, whether or not the user has a session bus, however many buses there
// are and whatever they hold. The first copy listens on a socket in Linux's abstract
// namespace (one per network namespace, so one per machine), named after the user: it needs no
// file, so the game writes nothing, and the kernel lets go of it when the copy ends, even by
// SIGKILL. A later copy connects to that name and asks the kernel who listens there (SO_PEERCRED):
// only a socket of the same user counts as a copy.
//
// Abstract names carry no permissions, so another user can take the name first. The game
// then runs all the same, without the one-copy check for as long as the name is taken: no
// other user can keep a user's game from starting. A socket bound to the name that never
// listens is no copy either.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Binds and listens on the user's name, so that this copy holds it: true when this copy
    // may run (it now holds the name, or another user's socket has it, or there are no
    // sockets to tell), false when another copy of this user holds it. Asked again, it tells
    // the same at once. Made before the application object, the claim holds as well.
    bool Claim();

private:
    // The claim's verdict, made once.
    bool Decide();
    // Binds and listens on the name; false with errno set when it cannot.
    bool Listen();
    // From the event loop on, callers are taken as they come.
    void WatchCallers();
    // Accepts and closes every caller waiting.
    void TakeCallers();

    std::string name_;
    std::optional<bool> verdict_;
    int socket_ = -1;
    std::unique_ptr<QSocketNotifier> callers_;
};

} // namespace kvarlin
