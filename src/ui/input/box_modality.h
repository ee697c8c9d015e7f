#pragma once

#include <QObject>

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
//
// Its own filter of the application's events, from the box's opening to its end: Qt asks
// the filter installed last first, so the box's hold comes before every filter that was
// there when the box opened (the window's input router among them) and the rest of the
// program's input meets it first.
class BoxModality final : public QObject {
public:
    explicit BoxModality(QWidget& box);
    ~BoxModality() override;
    BoxModality(const BoxModality&) = delete;
    BoxModality& operator=(const BoxModality&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& box_;
};

} // namespace kvarlin
