#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QEvent;

namespace kvarlin {

// The player's input while a cue holds a handler: nothing of it acts then. Every key, click,
// wheel turn and close request is kept, in order, and handled once the cue has ended, at the
// first moment the game takes input again: inside the box that the handler opens right after
// the cue, or else once the handler has returned. Each then goes where the same input would go
// at that moment: a key to the control that has the focus then (in the box, or where an
// earlier held Tab or Ctrl moved it), a click to what is at its place then (nothing while a
// box is open: the window takes no input then), a close request to the window (refused while
// a box is open, as always).
class CueInputGate final : public QObject {
public:
    // `window`: whose input is held; `openBox`: the box open now, or nullptr; `close`: what a
    // close request of the window does once its turn comes and no box is open.
    CueInputGate(QWidget& window, std::function<QWidget*()> openBox, std::function<void()> close);
    ~CueInputGate() override;

    // A handler of the window starts or ends; none runs inside another.
    void HandlerStarts();
    void HandlerEnds();
    // A synchronous cue's wait starts or ends inside the running handler (InputRouter).
    void CueStarts();
    void CueEnds();
    // The running handler opens a box: what was held goes into it, once it is up.
    void BoxOpens();
    // The game has ended: nothing held runs.
    void Clear();

    // True while input waits: during a cue, and until what came during one has been handled.
    bool Holding() const;
    // True when the gate takes `event`, the player's input on its way to `widget`, to hold it.
    bool Takes(QWidget& widget, QEvent& event);
    // A request to close the window that comes while input waits: it waits its turn.
    void HoldClose();

private:
    struct Held {
        std::unique_ptr<QEvent> event; // nullptr: a close request
        QPointer<QWidget> place;       // the window or box it came to
        QPointF at;                    // a pointer's place, in `place`'s coordinates
    };
    void Hold(QWidget& widget, const QEvent& event);
    // Hands on the next held event, if the game takes input now.
    void Step();
    void Deliver(Held& held, QWidget* box);

    QWidget& window_;
    std::function<QWidget*()> openBox_;
    std::function<void()> close_;
    std::deque<Held> held_;
    bool running_ = false;
    bool cuePlaying_ = false;
    QTimer next_; // the next step, from whichever event loop runs then
    // The box that held input waits to see up and active, and since when.
    QPointer<QWidget> awaited_;
    QElapsedTimer awaitedSince_;
};

} // namespace kvarlin
