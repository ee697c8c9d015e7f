/*
 * Gives a test its own directory under the system's temporary path: the constructor wipes and
 * recreates it, WriteWords fills in words.dat, and the destructor removes it.
 */
#include "support/program_dir.h"

#include "wordlist/word_file.h"

#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace kvarlin::quiet {

void WriteWordFile(const std::filesystem::path& file, const std::vector<std::u32string>& lines) {
    const std::optional<std::string> scrambled = ScrambleText(JoinLines(lines));
    if (!scrambled) {
        throw std::invalid_argument("a word holds a character that Windows-1251 lacks");
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << *scrambled;
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

ProgramDir::ProgramDir(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("kvarlin-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ProgramDir::~ProgramDir() {
    // With an error_code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ProgramDir::WriteWords(const std::vector<std::u32string>& lines) const {
    WriteWordFile(path_ / "words.dat", lines);
}

} // namespace kvarlin::quiet
