#pragma once

class QColor;
class QWidget;

namespace kvarlin {

// Under Wayland the program draws the title bars of its windows itself. Qt's own decoration
// there (on GNOME, weston and any compositor that leaves the frame to the program) always
// draws a maximise button, even on a window that cannot change its size.
bool DrawsOwnTitleBars();

enum class TitleButtons {
    None,             // a box: the title only
    MinimiseAndClose, // the main window: no maximise, its size is fixed
};

// Takes the platform's frame off `window` (not shown yet), draws a 1-pixel outline round it
// and puts a slim bar of the game's own along its top, above everything else: the window's
// title, and `buttons` at the right.
// Dragging the bar moves the window; «закрыть» asks the window to close, as the frame's own
// button would; «свернуть» minimises it. The window grows by the bar and the outline; the
// layout inside keeps its size and places.
void AddTitleBar(QWidget& window, TitleButtons buttons);

// The contrast ratio of two colours, from 1 to 21 (WCAG 2). The bar's caption and signs
// read at kLeastContrast or better on its ground, active or inactive.
double Contrast(const QColor& a, const QColor& b);
inline constexpr double kLeastContrast = 4.5;

// True for the bar and what lies on it: input there is the frame's, not the game's.
bool InTitleBar(const QWidget* widget);

} // namespace kvarlin
