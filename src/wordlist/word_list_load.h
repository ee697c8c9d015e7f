#pragma once

#include "wordlist/word_file.h"
#include "wordlist/word_list_check.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A word file read the one way the game reads it: the file opened once, its blanks at
// either end trimmed, descrambled, cut into lines, surveyed and judged.
namespace kvarlin {

// The lines of a word file and the length of each without its blanks at either end:
// what a draw picks from and tests against the bands.
struct WordList {
    std::vector<std::u32string> lines; // descrambled, in file order, blanks kept
    std::vector<std::size_t> lengths;  // one a line, trimmed
    bool operator==(const WordList&) const = default;
};

enum class LoadProblem {
    None,
    Unread,      // the file is missing or cannot be read; `read` says which
    BadGroup,    // a group gives no character; `badGroup` says which
    CannotServe, // a draw would fail or never end; `verdict` says why
};

struct LoadedWordList {
    LoadProblem problem = LoadProblem::None;
    ReadProblem read = ReadProblem::None;
    BadGroup badGroup{};
    ListVerdict verdict;
    // The list and its survey, for None and for CannotServe (a list that cannot serve can
    // still be shown); empty after Unread and BadGroup.
    WordList list;
    ListReport report;
};

// The word file at `path`, read through RegularFile alone, and judged for `draw`.
LoadedWordList LoadWordFile(const std::filesystem::path& path, const WordDraw& draw);
// The same steps from bytes already in memory, as the file would hold them; never Unread.
LoadedWordList LoadWordBytes(std::string_view bytes, const WordDraw& draw);

} // namespace kvarlin
