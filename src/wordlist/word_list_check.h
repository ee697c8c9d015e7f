#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the draw of a new word needs of the list: at least 6 lines, and in each band at
// least one word among the lines that can come up. The draw's factor is U - 5 (U being
// the last line's index), so the last five lines never come up.
namespace kvarlin {

enum class Band { Short, Medium, Long };
inline constexpr std::array<Band, 3> kBands = {Band::Short, Band::Medium, Band::Long};

inline constexpr std::size_t kMinimumLines = 6;
// Positions in a word are 16-bit, so no drawable word may be longer than this.
inline constexpr std::size_t kLongestWord = 32767;

// Lengths of the words of a band: short 3-7, medium 8-10, long 11 or more.
struct BandLengths {
    std::size_t least;
    std::size_t most;
};
BandLengths LengthsOf(Band band);
bool FitsBand(Band band, std::size_t length);

// Lines 0 to U - 5 of a list of `lineCount` lines.
std::size_t DrawableLineCount(std::size_t lineCount);

struct ListReport {
    std::size_t lines = 0;
    std::array<std::size_t, 3> drawablePerBand{}; // by Band, of the trimmed drawable lines
    std::optional<std::size_t> overlongLine;      // first drawable line over kLongestWord
};
// The length of each line without its blanks at either end.
std::vector<std::size_t> TrimmedLengths(const std::vector<std::u32string>& lines);
// The survey of a list whose lines have these trimmed lengths.
ListReport SurveyWordList(const std::vector<std::size_t>& lengths);

// The same survey taken one line at a time, for a reader that keeps no list of lengths: told
// the number of lines first, then given each line's trimmed length in order.
class LineSurvey {
public:
    explicit LineSurvey(std::size_t lineCount);
    void Add(std::size_t trimmedLength);
    const ListReport& Report() const { return report_; }

private:
    ListReport report_;
    std::size_t drawable_ = 0;
    std::size_t next_ = 0;
};

enum class ListFault { None, TooFewLines, EmptyBand, OverlongWord };
struct ListVerdict {
    ListFault fault = ListFault::None;
    Band band = Band::Short; // for EmptyBand
    std::size_t line = 0;    // for OverlongWord, counted from 0
};
// The first fault that would make a draw fail or never end.
ListVerdict JudgeWordList(const ListReport& report);

} // namespace kvarlin
