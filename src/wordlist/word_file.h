#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// words.dat: the plain word list, one word a line (CR LF between lines), each character's
// Windows-1251 code XOR-ed with a letter of a fixed key and written as three decimal digits.
namespace kvarlin {

// The scrambling key: lower-case Latin letters, used in turn, the first for group 0.
inline constexpr std::string_view kScrambleKey = "kvarln";

// A file larger than this is refused rather than read: the largest list the game is built
// for takes about 2 MB, and a file of gigabytes would not fit in memory as text.
inline constexpr std::uintmax_t kLargestWordFile = std::uintmax_t{64} << 20;

enum class ReadProblem { None, Missing, IsDirectory, Unreadable, TooLarge };

struct FileBytes {
    std::string bytes; // one character per byte, as the file holds them
    ReadProblem problem = ReadProblem::None;
};

// The whole file at `path`. Never creates or changes anything on disk, and never waits:
// Missing is no such file (a link that leads nowhere included); Unreadable is a file that
// is there but cannot be read, or a pipe or a device in its place.
FileBytes ReadWholeFile(const std::filesystem::path& path);

// A group whose number, XOR-ed with its key letter, gives no code from 0 to 255.
struct BadGroup {
    std::size_t group;     // counted from 0
    std::size_t firstByte; // 1-based position of its first character in the text
    std::int64_t code;
};

struct Descrambled {
    std::u32string text;
    std::optional<BadGroup> bad; // the first bad group; `text` is then empty
};

// The plain text that a scrambled text stands for, trailing blanks removed. Groups are
// three characters from the start; a last group of one or two characters still counts.
// Each group is read by the leading-number rule.
Descrambled DescrambleText(std::string_view text);

// Making a word file, first step: the lines in one plain text, a CR LF pair between
// each two. CutLines gives them back, except that no lines and one empty line both join
// to the empty text.
std::u32string JoinLines(const std::vector<std::u32string>& lines);

// Making a word file, second step: the scrambled form of `plain`, or nothing when a
// character has no Windows-1251 code. No separators, no line break at the end.
std::optional<std::string> ScrambleText(std::u32string_view plain);

// The pieces between CR LF pairs, blanks kept. The empty text gives no lines at all; a
// lone CR or LF does not cut.
std::vector<std::u32string> CutLines(std::u32string_view text);

// The same pieces, in order, each handed to `visit` as a view into `text` with the index of
// its first character, without copying: for readers that must not hold the lines twice.
template <typename Visit> void VisitLines(std::u32string_view text, Visit&& visit) {
    if (text.empty()) {
        return;
    }
    // A pair is a CR with an LF right after it; the search goes on after the LF.
    const char32_t* const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (data[i] == U'\r' && data[i + 1] == U'\n') {
            visit(std::u32string_view(data + start, i - start), start);
            start = i + 2;
            ++i;
        }
    }
    visit(std::u32string_view(data + start, size - start), start);
}

// `text` without blanks (spaces only) at either end.
std::string_view TrimBlanks(std::string_view text);
std::u32string_view TrimBlanks(std::u32string_view text);

} // namespace kvarlin
