#pragma once

class QWidget;

namespace kvarlin {

// Tells the X11 window manager that `window` (created, not yet shown) can be moved,
// minimised and closed, but neither resized nor maximised. Qt's own Motif hints always
// offer resizing, whatever the window's size limits. Elsewhere this does nothing: under
// Wayland the equal minimum and maximum sizes already keep the window as it is.
void ForbidResizing(QWidget& window);

} // namespace kvarlin
