#include "ui/qt/cue_input_gate.h"

#include "ui/qt/key_owners.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace kvarlin {
namespace {

bool IsKey(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
}

bool IsPress(const QEvent& event) {
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

} // namespace

CueInputGate::CueInputGate(QWidget& window, std::function<void()> escape)
    : window_(window), escape_(std::move(escape)) {}

CueInputGate::~CueInputGate() = default;

void CueInputGate::HandlerStarts() {
    running_ = true;
    ++handler_;
}

void CueInputGate::HandlerEnds() {
    running_ = false;
    ReplayNext();
}

void CueInputGate::CueStarts() {
    cuePlaying_ = true;
}

void CueInputGate::CueEnds() {
    cuePlaying_ = false;
}

void CueInputGate::BoxOpens(KeyOwners& owners) {
    const auto fromThisHandler = [this](const Held& held) {
        return held.handler == handler_ && IsKey(*held.event);
    };
    for (const Held& held : held_) {
        if (fromThisHandler(held)) {
            owners.Disown(static_cast<const QKeyEvent&>(*held.event));
        }
    }
    held_.erase(std::remove_if(held_.begin(), held_.end(), fromThisHandler), held_.end());
}

void CueInputGate::Clear() {
    held_.clear();
}

bool CueInputGate::Holding() const {
    // Once something is held, what comes after it waits behind it, so that the order stays.
    return cuePlaying_ || !held_.empty() || sent_;
}

bool CueInputGate::Takes(QWidget& widget, QEvent& event) {
    // Only the player's input, from the window system; what the gate sends back is not.
    if (!Holding() || !event.spontaneous() || widget.window() != &window_) {
        return false;
    }
    switch (event.type()) {
    case QEvent::ShortcutOverride:
        // No shortcut of the window acts now: the key comes on as a press, and waits.
        event.accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.isAutoRepeat()) {
            return true; // the press that waits stands for the key
        }
        if (key.type() == QEvent::KeyPress && key.key() == Qt::Key_Escape) {
            escape_(); // Esc ends the game at once, as it always does
            return true;
        }
        Hold(widget, event);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        Hold(widget, event);
        return true;
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

void CueInputGate::Hold(QWidget& widget, const QEvent& event) {
    held_.push_back({&widget, std::unique_ptr<QEvent>(event.clone()), handler_});
}

void CueInputGate::ReplayNext() {
    if (running_ || cuePlaying_ || sent_) {
        return;
    }
    while (!held_.empty()) {
        Held next = std::move(held_.front());
        held_.pop_front();
        if (next.widget == nullptr) {
            continue;
        }
        if (IsPress(*next.event)) {
            CompleteClick(next);
        }
        // Posted, each event reaches its control after the handler that sent it; the next
        // one follows once it has arrived and the handler it started, if any, has ended.
        QCoreApplication::postEvent(next.widget, next.event.release());
        sent_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                sent_ = false;
                ReplayNext();
            },
            Qt::QueuedConnection);
        return;
    }
}

void CueInputGate::CompleteClick(const Held& press) {
    const auto& down = static_cast<const QMouseEvent&>(*press.event);
    bool released = false;
    for (const Held& held : held_) {
        if (IsPress(*held.event)) {
            break; // the next click
        }
        if (held.event->type() == QEvent::MouseButtonRelease &&
            static_cast<const QMouseEvent&>(*held.event).button() == down.button()) {
            released = true;
            break;
        }
    }
    if (released) {
        return;
    }
    auto up = std::make_unique<QMouseEvent>(
        QEvent::MouseButtonRelease, down.position(), down.scenePosition(), down.globalPosition(),
        down.button(), down.buttons() & ~down.button(), down.modifiers(), down.pointingDevice());
    held_.push_front({press.widget, std::move(up), press.handler});
}

} // namespace kvarlin
