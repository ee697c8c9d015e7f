#pragma once

namespace kvarlin {

// One copy per user: the first copy holds a socket in Linux's abstract namespace, named
// after the user. It needs no file, so nothing is left behind, even after a crash, and
// binding it is atomic, so of copies started together exactly one wins.
class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another copy already holds the name; otherwise this copy now holds it.
    bool AnotherCopyRunning();

private:
    int socket_ = -1;
};

} // namespace kvarlin
