#include "ui/qt/cue_wait.h"

#include <QCoreApplication>

namespace kvarlin {

void RepaintWhileCuePlays() {
    // Input too: left queued by the platform it would reach only the box that follows the
    // cue, or be dropped by it, and an Esc pressed during the cue would be lost.
    QCoreApplication::processEvents();
}

} // namespace kvarlin
