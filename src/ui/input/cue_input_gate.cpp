#include "ui/input/cue_input_gate.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace kvarlin {
namespace {

// A box that a handler has just opened becomes active as the window system gets round to it;
// held keys go to it once it is, or after this long where nothing activates it.
constexpr int kBoxActiveMs = 500;
constexpr int kBoxLookMs = 5;

bool IsPointer(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

QPointF PointerPlace(const QEvent& event) {
    if (event.type() == QEvent::ContextMenu) {
        return static_cast<const QContextMenuEvent&>(event).pos();
    }
    return static_cast<const QSinglePointEvent&>(event).position();
}

// The control of `window` that takes the keys: the one that has its focus, or the one that
// the window gives the focus to first when it has none yet.
QWidget* KeyTarget(QWidget& window) {
    if (QWidget* focused = window.focusWidget()) {
        return focused;
    }
    for (QWidget* next = window.nextInFocusChain(); next != nullptr && next != &window;
         next = next->nextInFocusChain()) {
        if (next->window() == &window && next->isVisibleTo(&window) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) != 0) {
            next->setFocus(Qt::ActiveWindowFocusReason);
            return next;
        }
    }
    return &window;
}

// The same pointer event, for `target` at the place `at` of the window `place`.
std::unique_ptr<QEvent> PointerEventFor(const QEvent& event, QWidget& place, QWidget& target,
                                        QPointF at) {
    const QPointF local = target.mapFrom(&place, at);
    switch (event.type()) {
    case QEvent::ContextMenu: {
        const auto& menu = static_cast<const QContextMenuEvent&>(event);
        return std::make_unique<QContextMenuEvent>(menu.reason(), local.toPoint(), menu.globalPos(),
                                                   menu.modifiers());
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        return std::make_unique<QWheelEvent>(local, wheel.globalPosition(), wheel.pixelDelta(),
                                             wheel.angleDelta(), wheel.buttons(), wheel.modifiers(),
                                             wheel.phase(), wheel.inverted(), wheel.source(),
                                             wheel.pointingDevice());
    }
    default: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        return std::make_unique<QMouseEvent>(mouse.type(), local, at, mouse.globalPosition(),
                                             mouse.button(), mouse.buttons(), mouse.modifiers(),
                                             mouse.pointingDevice());
    }
    }
}

} // namespace

CueInputGate::CueInputGate(QWidget& window, std::function<QWidget*()> openBox,
                           std::function<void()> close)
    : window_(window), openBox_(std::move(openBox)), close_(std::move(close)) {
    next_.setSingleShot(true);
    connect(&next_, &QTimer::timeout, this, &CueInputGate::Step);
}

CueInputGate::~CueInputGate() = default;

void CueInputGate::HandlerStarts() {
    running_ = true;
}

void CueInputGate::HandlerEnds() {
    running_ = false;
    if (!held_.empty()) {
        next_.start(0);
    }
}

void CueInputGate::CueStarts() {
    cuePlaying_ = true;
}

void CueInputGate::CueEnds() {
    cuePlaying_ = false;
}

void CueInputGate::BoxOpens() {
    if (!held_.empty()) {
        next_.start(0); // runs inside the box's own event loop
    }
}

void CueInputGate::Clear() {
    held_.clear();
    next_.stop();
}

bool CueInputGate::Holding() const {
    // Once something is held, what comes after it waits behind it, so that the order stays.
    return cuePlaying_ || !held_.empty();
}

bool CueInputGate::Takes(QWidget& widget, QEvent& event) {
    // Only the player's input, from the window system; what the gate hands on is not.
    if (!event.spontaneous()) {
        return false;
    }
    QWidget* place = widget.window();
    // The window's input during a cue and behind held input; a box's input only behind held
    // input, which came first.
    const bool window = place == &window_ && Holding();
    const bool box = place != &window_ && place == openBox_() && !held_.empty();
    if (!window && !box) {
        return false;
    }
    switch (event.type()) {
    case QEvent::ShortcutOverride:
        // No shortcut acts now: the key comes on as a press, and waits.
        event.accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<const QKeyEvent&>(event).isAutoRepeat()) {
            return true; // the press that waits stands for the key held down
        }
        Hold(widget, event);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        Hold(widget, event);
        return true;
    default:
        return false;
    }
}

void CueInputGate::HoldClose() {
    held_.push_back({nullptr, &window_, {}});
}

void CueInputGate::Hold(QWidget& widget, const QEvent& event) {
    QWidget* place = widget.window();
    const QPointF at = IsPointer(event) ? widget.mapTo(place, PointerPlace(event)) : QPointF();
    held_.push_back({std::unique_ptr<QEvent>(event.clone()), place, at});
}

void CueInputGate::Step() {
    if (held_.empty() || cuePlaying_) {
        return; // the cue's end is no moment of input: the handler goes on first
    }
    QWidget* box = openBox_();
    if (box == nullptr && running_) {
        return; // the handler runs on: its box or its end hands on what waits
    }
    if (box != nullptr && !box->isActiveWindow()) {
        if (awaited_ != box) {
            awaited_ = box;
            awaitedSince_.start();
        }
        if (awaitedSince_.elapsed() < kBoxActiveMs) {
            next_.start(kBoxLookMs);
            return;
        }
    }
    Held next = std::move(held_.front());
    held_.pop_front();
    Deliver(next, box);
    // One at a time: what this one started (a box, a cue) decides where the next goes.
    if (!held_.empty()) {
        next_.start(0);
    }
}

void CueInputGate::Deliver(Held& held, QWidget* box) {
    // The window or box that takes input now.
    QWidget& taker = box != nullptr ? *box : window_;
    if (held.event == nullptr) {
        if (box == nullptr) {
            close_(); // with a box open the window refuses to close, as it always does
        }
        return;
    }
    QEvent& event = *held.event;
    if (IsPointer(event)) {
        if (held.place != &taker) {
            return; // a click on the window while a box is open is dropped
        }
        QWidget* target = taker.childAt(held.at.toPoint());
        if (target == nullptr) {
            target = &taker;
        }
        const std::unique_ptr<QEvent> moved = PointerEventFor(event, taker, *target, held.at);
        QCoreApplication::sendEvent(target, moved.get());
        return;
    }
    QCoreApplication::sendEvent(KeyTarget(taker), &event);
}

} // namespace kvarlin
