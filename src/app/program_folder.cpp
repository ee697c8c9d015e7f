#include "app/program_folder.h"

#include <string>

#include <unistd.h>

namespace kvarlin {

std::optional<std::filesystem::path> ProgramFolder() {
    // readlink gives no length in advance: a buffer that it fills to the brim may have cut
    // the name, so it is read again into a larger one.
    std::string name(256, '\0');
    for (;;) {
        const ssize_t got = ::readlink("/proc/self/exe", name.data(), name.size());
        if (got < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(got) < name.size()) {
            name.resize(static_cast<std::size_t>(got));
            break;
        }
        name.resize(name.size() * 2);
    }
    const std::filesystem::path program(name);
    if (!program.is_absolute()) {
        return std::nullopt;
    }
    return program.parent_path();
}

} // namespace kvarlin
