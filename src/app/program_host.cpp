#include "app/program_host.h"

#include <QCoreApplication>
#include <QThread>

namespace kvarlin {

bool ProgramHost::ClaimOnlyCopy() {
    if (check_ == CopyCheck::None) {
        return true;
    }
    return instance_.Claim();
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
