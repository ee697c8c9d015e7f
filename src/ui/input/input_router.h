#pragma once

#include "ui/input/box_modality.h"
#include "ui/input/key_owners.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace kvarlin {

class CueInputGate;

// Where the player's input goes. Every event of the program passes this one filter of the
// application, which decides it in one order:
//  1. an open box holds the rest of the program's input (BoxModality), the box opened last
//     first;
//  2. during a cue, and behind what came during one, the window's input waits in the cue
//     gate (CueInputGate), which hands it on afterwards (the title bar's is the frame's);
//  3. a key that belongs to another window or box is dropped there (KeyOwners);
//  4. a key press in the window goes to the window's key handlers once, at its first
//     delivery, mapped to the number they read (VirtualKeyOf), and then on to the control.
// The window and the boxes register here; nothing else of the program filters input.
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

    // While one lives, `box` is open and holds the rest of the program's input.
    class ModalBox {
    public:
        explicit ModalBox(QWidget& box);
        ~ModalBox();
        ModalBox(const ModalBox&) = delete;
        ModalBox& operator=(const ModalBox&) = delete;

    private:
        BoxModality modality_;
    };

    // The wait of a synchronous cue (ui/input/cue_wait.h): the window's input waits in its
    // gate meanwhile.
    bool WaitWhileCuePlays(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputRouter();
    struct Routed;
    bool ToWindow(Routed& window, QObject* watched, QEvent* event);

    std::vector<const BoxModality*> boxes_; // the open boxes, the one opened last at the end
    std::unique_ptr<Routed> window_;
};

} // namespace kvarlin
