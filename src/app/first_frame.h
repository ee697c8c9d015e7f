#pragma once

#include <functional>

class QWidget;

namespace kvarlin {

// Calls `then` once, when the event loop is free after `window` was first put on screen
// and the display server has its first frame: that frame never waits for it. A window that
// is never shown never calls it.
void AfterFirstFrame(QWidget& window, std::function<void()> then);

} // namespace kvarlin
