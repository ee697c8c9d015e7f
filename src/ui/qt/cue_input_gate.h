#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QEvent;

namespace kvarlin {

class KeyOwners;

// The player's input to the window while a cue holds a handler: none of it acts then. Esc
// ends the game at once; every other key and click waits. Keys pressed during a cue that a
// box follows are dropped, so that none answers the box unseen; the rest runs once the
// handler has ended, in the order it came, each in its turn after the handler it starts.
class CueInputGate final : public QObject {
public:
    // `window`: whose input is held; `escape`: what Esc does, at once, even during a cue.
    CueInputGate(QWidget& window, std::function<void()> escape);
    ~CueInputGate() override;

    // A handler of the window starts or ends; none runs inside another.
    void HandlerStarts();
    void HandlerEnds();
    // A synchronous cue starts or ends inside the running handler.
    void CueStarts();
    void CueEnds();
    // The running handler opens a box: the keys held since its cue are dropped, and so are
    // their repeats and their releases, wherever they come.
    void BoxOpens(KeyOwners& owners);
    // The game has ended: nothing held runs.
    void Clear();

    // True when the gate takes `event`, the player's input on its way to `widget`, a
    // control of the window: to hold it, to drop it, or to end the game for an Esc.
    bool Takes(QWidget& widget, QEvent& event);

private:
    struct Held {
        QPointer<QWidget> widget;
        std::unique_ptr<QEvent> event;
        unsigned handler; // the handler during which it came
    };
    bool Holding() const;
    void Hold(QWidget& widget, const QEvent& event);
    // Sends the next held event, once no handler runs and the last one sent has arrived.
    void ReplayNext();
    // A held press whose release was lost (the box after the cue took the mouse) gets one
    // made up, so that the click runs and no button stays drawn pressed.
    void CompleteClick(const Held& press);

    QWidget& window_;
    std::function<void()> escape_;
    std::deque<Held> held_;
    unsigned handler_ = 0; // counts the handlers that have started
    bool running_ = false;
    bool cuePlaying_ = false;
    bool sent_ = false; // a held event is on its way
};

} // namespace kvarlin
