#include "ui/input/cue_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace kvarlin {

bool WaitWhileCuePlays(int milliseconds) {
    // An event loop of its own: the thread sleeps in it until an event or the timer comes,
    // and input is taken as it arrives, so that the window's gate keeps it in its order (left
    // queued by the platform, a key would reach the window that had the focus when it was
    // read, not the box that follows the cue). Once the program is asked to end, every event
    // loop is left, and this one returns at once.
    constexpr int kTimeUp = 1;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, [&loop] { loop.exit(kTimeUp); });
    return loop.exec() == kTimeUp;
}

} // namespace kvarlin
