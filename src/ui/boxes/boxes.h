#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The game's modal boxes: no icon, the title "Игра" (or the application's title for an
// input box without one of its own), Russian buttons in one fixed order whatever the
// desktop's own order: «Да» left of «Нет», «ОК» left of «Отмена».
namespace kvarlin {

// The window a box belongs to, and the part of it that the box must leave in sight, in
// the window's own coordinates.
struct BoxOwner {
    QWidget* window;
    QRect keep;
};

void ShowMessageBox(const BoxOwner& owner, const QString& text);
// True for Yes. The box has no third way out: Esc and its close button do nothing.
bool AskYesNo(const BoxOwner& owner, const QString& text);
// The text exactly as typed; the empty text when cancelled or closed.
QString AskText(const BoxOwner& owner, const QString& prompt, const QString& title);

// The box that is open now, or nullptr. The boxes hold the rest of the program's input
// themselves: the window system is not told that they are modal.
QWidget* OpenBox();

// Where a box of frame size `box` opens: where it leaves `keep` (the word field and the
// status lines, in screen coordinates) in sight and lies wholly within `screen`; first
// choice centred just below `window`, the main window's frame.
QPoint BoxPlace(QSize box, QRect window, QRect keep, QRect screen);

} // namespace kvarlin
