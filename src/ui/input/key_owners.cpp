#include "ui/input/key_owners.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace kvarlin {
namespace {

// The key itself, the same from its press to its release whatever the modifiers make of
// its symbol; a key made up by the program has no scan code and goes by its symbol.
quint64 KeyOf(const QKeyEvent& key) {
    if (key.nativeScanCode() != 0) {
        return (quint64{1} << 32) | key.nativeScanCode();
    }
    return static_cast<quint32>(key.key());
}

// The keys with which a focused button is pressed.
bool PressesButtons(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

} // namespace

bool KeyOwners::Repeats(const QKeyEvent& key, const Owner* owner) const {
    if (key.isAutoRepeat()) {
        return true;
    }
    // The X server repeats a held key as a release and a press at one and the same time.
    // Qt knows the pair for a repeat only when the press has already arrived as it reads
    // the release; else the press looks new, but its time still tells.
    return key.type() != QEvent::KeyRelease && owner != nullptr && owner->up &&
           key.timestamp() != 0 && key.timestamp() == owner->upAt;
}

bool KeyOwners::Drops(QWidget& widget, QEvent& event) {
    const QEvent::Type type = event.type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return false;
    }
    auto& key = static_cast<QKeyEvent&>(event);
    QWidget* place = widget.window();
    const auto found = owners_.find(KeyOf(key));
    Owner* owner = found != owners_.end() ? &found->second : nullptr;
    const bool repeat = Repeats(key, owner);
    if (!repeat && type != QEvent::KeyRelease) {
        // A press: the key belongs here from now on. A shortcut may take it before it
        // travels on as a press.
        owners_[KeyOf(key)] = {place};
        return false;
    }
    if (owner == nullptr) {
        return false;
    }
    const bool elsewhere = owner->window != place;
    if (type == QEvent::KeyRelease) {
        owner->up = !repeat;
        owner->upAt = key.timestamp();
    } else if (type == QEvent::KeyPress) {
        owner->up = false;
    }
    if (elsewhere) {
        // Taken, so that no shortcut of this window acts on it either.
        key.accept();
        return true;
    }
    return type == QEvent::KeyPress && repeat && PressesButtons(key) &&
           qobject_cast<QAbstractButton*>(&widget) != nullptr;
}

} // namespace kvarlin
