#pragma once

#include "app/single_instance.h"
#include "rules/host.h"

#include <filesystem>

namespace kvarlin {

// Whether the host lets one copy of the game run per user, or every copy (a test's window
// beside a game that the user plays).
enum class CopyCheck { OnePerUser, None };

// The program around the window: the folder of its program file, the one-copy socket, and
// the end, which leaves the event loop with the game's exit status.
class ProgramHost final : public Host {
public:
    ProgramHost(std::filesystem::path programDir, CopyCheck check)
        : programDir_(std::move(programDir)), check_(check) {}

    std::filesystem::path ProgramDirectory() override { return programDir_; }
    bool ClaimOnlyCopy() override;
    void EndProgram(int exitStatus) override;

    int ExitStatus() const { return exitStatus_; }

private:
    std::filesystem::path programDir_;
    CopyCheck check_;
    SingleInstance instance_;
    int exitStatus_ = 0;
};

} // namespace kvarlin
