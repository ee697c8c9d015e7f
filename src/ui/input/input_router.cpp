#include "ui/input/input_router.h"

#include "ui/frame/title_bar.h"
#include "ui/input/cue_input_gate.h"
#include "ui/input/key_map.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

namespace kvarlin {

// The routed window, with what its keys have met so far.
struct InputRouter::Routed {
    Window window{};
    KeyOwners keyOwners; // afresh for each window
    // The key press last acted on, to know it again as it travels on to the parents.
    const QEvent* lastKey = nullptr;
    quint64 lastKeyTime = 0;
    QPointer<QWidget> lastKeyTarget;
    // The key and control whose handler ran last, until the next event comes: Qt runs an
    // application's filters in the order of a list that a filter installed meanwhile joins
    // at its head (a box's BoxModality), and then calls this one again with them.
    const QEvent* keyActedOn = nullptr;
    const QObject* keyActedOnAt = nullptr;
};

namespace {
// The router, once made; nullptr again once the application has gone.
QPointer<InputRouter> router;
} // namespace

InputRouter& InputRouter::Of() {
    if (router == nullptr) {
        router = new InputRouter;
    }
    return *router;
}

InputRouter::InputRouter() : QObject(QCoreApplication::instance()) {}

void InputRouter::Route(Window window) {
    window_ = std::make_unique<Routed>();
    window_->window = std::move(window);
    // At the head of the application's filters, as of now.
    qApp->installEventFilter(this);
}

void InputRouter::Unroute(const QWidget& window) {
    if (router != nullptr && router->window_ != nullptr &&
        router->window_->window.widget == &window) {
        qApp->removeEventFilter(router);
        router->window_.reset();
    }
}

bool InputRouter::WaitWhileCuePlays(int milliseconds) {
    Routed* routed = window_.get();
    CueInputGate* gate = routed != nullptr ? routed->window.gate : nullptr;
    if (gate != nullptr) {
        gate->CueStarts();
    }
    // An event loop of its own: the thread sleeps in it until an event or the timer comes,
    // and input is taken as it arrives, so that the window's gate keeps it in its order (left
    // queued by the platform, a key would reach the window that had the focus when it was
    // read, not the box that follows the cue). Once the program is asked to end, every event
    // loop is left, and this one returns at once.
    constexpr int kTimeUp = 1;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, [&loop] { loop.exit(kTimeUp); });
    const bool timeUp = loop.exec() == kTimeUp;
    if (gate != nullptr && window_.get() == routed) {
        gate->CueEnds();
    }
    return timeUp;
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
    if (window_ == nullptr) {
        return false;
    }
    Routed& routed = *window_;
    const bool again = event == routed.keyActedOn && watched == routed.keyActedOnAt;
    routed.keyActedOn = nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (again || routed.window.ended() || widget == nullptr) {
        return false;
    }
    // What the gate holds meets the keys' owners when it is handed on, as if it came then.
    if (!InTitleBar(widget) && routed.window.gate->Takes(*widget, *event)) {
        return true;
    }
    if (routed.keyOwners.Drops(*widget, *event)) {
        return true;
    }
    if (widget->window() != routed.window.widget || InTitleBar(widget)) {
        return false; // keys in a box go to the box; the title bar is the frame's
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // A key that the focused control ignores travels on to its parents as the same event:
    // act on its first delivery only, the one to the control that has the focus.
    auto* key = static_cast<QKeyEvent*>(event);
    if (event == routed.lastKey && key->timestamp() == routed.lastKeyTime &&
        routed.lastKeyTarget != nullptr && widget != routed.lastKeyTarget &&
        widget->isAncestorOf(routed.lastKeyTarget)) {
        return false;
    }
    routed.lastKey = event;
    routed.lastKeyTime = key->timestamp();
    routed.lastKeyTarget = widget;
    const bool taken = routed.window.actOnKey(*widget, *key, VirtualKeyOf(key->key()));
    if (window_.get() == &routed) {
        routed.keyActedOn = event;
        routed.keyActedOnAt = watched;
    }
    return taken;
}

} // namespace kvarlin
