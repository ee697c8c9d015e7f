#pragma once

class QWidget;

namespace kvarlin {

// Tells the X11 window manager that `window` (created, not yet shown) can be moved,
// minimised and closed, but neither resized nor maximised. Qt's own Motif hints always
// offer resizing, whatever the window's size limits. Elsewhere this does nothing: under
// Wayland the equal minimum and maximum sizes already keep the window as it is.
void ForbidResizing(QWidget& window);

// Tells the X11 window manager that `box` (created, not yet shown) can be moved and, when
// `closable`, closed, but neither resized, minimised nor maximised, and that it has no
// place of its own in the task bar or the pager: a box minimised on its own would leave the
// game waiting for an answer that the player cannot give. Under openbox, which reads none
// of that for minimise, the box is also a toolbar window, which it offers only a close
// button. Elsewhere this does nothing.
void FrameBox(QWidget& box, bool closable);

} // namespace kvarlin
