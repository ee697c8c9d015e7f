#pragma once

#include <functional>
#include <memory>

class QObject;

namespace kvarlin {

// One copy per user on the session bus, as GNOME's and KDE's applications keep it: the
// first copy owns the bus name of the application id and answers the freedesktop
// `org.freedesktop.Application.Activate` call on the id's object path; a later copy finds
// the name owned, asks the owner to activate and ends. The session bus is the user's own,
// so no other user can hold the name.
enum class BusClaim {
    Ours,        // this copy owns the name now, and brings its window back when asked
    AnotherCopy, // another copy owns it and was asked to bring its window back
    NoBus,       // no session bus to ask: the one-copy socket decides
};

// Where the user has no session bus, the bus library would start one of its own for the
// first part of the program that asks (Qt's accessibility bridge, this claim), through
// dbus-launch, which writes into the home folder. Called before the application object is
// made, this gives the program an address that no bus answers on instead.
void KeepOffAutolaunchedBus();

class BusName {
public:
    BusName();
    ~BusName();
    BusName(const BusName&) = delete;
    BusName& operator=(const BusName&) = delete;

    // Claims the bus name `appId`; `bringBack` then runs in the event loop each time a
    // later copy starts.
    BusClaim Claim(const char* appId, std::function<void()> bringBack);

private:
    std::unique_ptr<QObject> application_;
};

} // namespace kvarlin
