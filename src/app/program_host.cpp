#include "app/program_host.h"

#include "app/app_id.h"

#include <QCoreApplication>
#include <QThread>

namespace kvarlin {

bool ProgramHost::ClaimOnlyCopy() {
    if (check_ == CopyCheck::None) {
        return true;
    }
    switch (busName_.Claim(kAppId, [this] {
        if (bringBack_) {
            bringBack_();
        }
    })) {
    case BusClaim::Ours:
        return true;
    case BusClaim::AnotherCopy:
        return false;
    case BusClaim::NoBus:
        break;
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
