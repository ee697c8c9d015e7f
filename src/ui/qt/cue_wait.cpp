#include "ui/qt/cue_wait.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace kvarlin {

void RepaintWhileCuePlays() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kvarlin
