#pragma once

class QEvent;
class QWidget;

namespace kvarlin {

// While a box is open the rest of the program takes no input: the player's clicks, keys
// and wheel turns in its other windows are dropped, a request to close one of them is
// refused, and when the window manager gives one of them the focus it goes back to the box.
// The box is not modal to the window system: GNOME's mutter pins a modal dialog over the
// middle of its window (attach-modal-dialogs), over the word and the status lines, wherever
// the program asked for it. A plain transient box keeps the place the game gives it and
// stays above its window on every window manager.
class BoxModality {
public:
    explicit BoxModality(QWidget& box) : box_(box) {}

    QWidget& Box() const { return box_; }
    // True when the box takes `event`, on its way to `widget` (nullptr: no widget's), away
    // from the rest of the program.
    bool Takes(QWidget* widget, QEvent& event) const;

private:
    QWidget& box_;
};

} // namespace kvarlin
