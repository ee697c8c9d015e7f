#pragma once

#include <filesystem>
#include <optional>

namespace kvarlin {

// The folder that holds the running program file, byte for byte as the kernel records it
// (/proc/self/exe): whatever bytes its name holds, and wherever the program was started
// from or through whichever link. Nothing when the kernel does not tell.
std::optional<std::filesystem::path> ProgramFolder();

} // namespace kvarlin
