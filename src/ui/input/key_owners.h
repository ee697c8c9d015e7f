#pragma once

#include <QPointer>
#include <QWidget>

#include <map>

class QEvent;
class QKeyEvent;

namespace kvarlin {

// A key held down belongs to the window or the box it was pressed in: its auto-repeats and
// its release act there and nowhere else. So a key that closed a box does not go on in the
// window, and a key that opened a box does not answer it. A held Enter or Space presses a
// focused button once, not once for every repeat.
class KeyOwners {
public:
    // True when `event`, on its way to `widget`, is a key to be dropped.
    bool Drops(QWidget& widget, QEvent& event);

private:
    struct Owner {
        QPointer<QWidget> window; // where the key was pressed
        bool up = false;          // released, at the time below
        quint64 upAt = 0;
    };
    bool Repeats(const QKeyEvent& key, const Owner* owner) const;

    std::map<quint64, Owner> owners_; // by key
};

} // namespace kvarlin
