#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvarlin::quiet {

// Writes `file` as the word-list tool would make it from `lines`: joined with CR LF,
// scrambled. Throws std::invalid_argument when a line holds a character that
// Windows-1251 lacks, std::runtime_error when the file cannot be written.
void WriteWordFile(const std::filesystem::path& file, const std::vector<std::u32string>& lines);

// A fresh program directory of this process's own, so that tests run side by side (each
// in a process of its own) never share one; removed when it goes.
class ProgramDir {
public:
    explicit ProgramDir(const std::string& name);
    ~ProgramDir();
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

    // words.dat in this directory, made from `lines` by WriteWordFile.
    void WriteWords(const std::vector<std::u32string>& lines) const;

private:
    std::filesystem::path path_;
};

} // namespace kvarlin::quiet
