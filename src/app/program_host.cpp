#include "app/program_host.h"

#include <QCoreApplication>
#include <QThread>

namespace kvarlin {

bool ProgramHost::ClaimOnlyCopy() {
    return check_ == CopyCheck::None || instance_.Claim();
}

void ProgramHost::EndProgram(int exitStatus) {
    exitStatus_ = exitStatus;
    // Before the event loop runs (start-up) there is nothing to leave, and an exit asked
    // then would end the first box's loop instead.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(exitStatus);
    }
}

} // namespace kvarlin
