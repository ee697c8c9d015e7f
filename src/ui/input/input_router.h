#pragma once

#include "ui/input/key_owners.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QKeyEvent;

namespace kvarlin {

class CueInputGate;

// Where the player's input to the window goes. While the window is routed, every event of
// the program passes this filter of the application, which decides it in one order:
//  1. during a cue, and behind what came during one, the window's input waits in the cue
//     gate (CueInputGate), which hands it on afterwards (the title bar's is the frame's);
//  2. a key that belongs to another window or box is dropped there (KeyOwners);
//  3. a key press in the window goes to the window's key handlers once, at its first
//     delivery, mapped to the number they read (VirtualKeyOf), and then on to the control.
// While a box is open, its BoxModality, a filter that comes before this one, holds the rest
// of the program's input first. Nothing else of the program filters input.
class InputRouter final : public QObject {
public:
    // The program's router: made at the first call, as a child of the application, and
    // gone with it.
    static InputRouter& Of();

    // The game's window and what its input meets: `gate` holds it during a cue (the
    // window's own, which its handlers drive); `ended` says whether the game has ended (no
    // input is routed then); `actOnKey` runs the handlers of a key pressed in the window at
    // the control `at`, given as Qt has it and as the key handlers number it
    // (keyboard_menu/keys.h), and says whether the key is taken (it travels on otherwise).
    // One window at a time, until Unroute.
    struct Window {
        QWidget* widget;
        CueInputGate* gate;
        std::function<bool()> ended;
        std::function<bool(QWidget& at, const QKeyEvent& key, std::uint16_t virtualKey)> actOnKey;
    };
    void Route(Window window);
    // The window goes; nothing when the router has gone first, with the application.
    static void Unroute(const QWidget& window);

    // The wait of a synchronous cue (ui/input/cue_wait.h): the window's input waits in its
    // gate meanwhile.
    bool WaitWhileCuePlays(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputRouter();
    struct Routed;
    std::unique_ptr<Routed> window_;
};

} // namespace kvarlin
