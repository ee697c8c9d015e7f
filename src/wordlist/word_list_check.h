#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the draw of a new word needs of the list: enough lines that some can come up, and in
// each band at least one word among the lines that can come up. The numbers are the game's
// (kWordDraw, rules/game_numbers.h): this layer is handed them and has none of its own.
namespace kvarlin {

enum class Band { Short, Medium, Long };
inline constexpr std::array<Band, 3> kBands = {Band::Short, Band::Medium, Band::Long};

// The lengths of the words of a band, without their blanks; a band without a longest
// length has kNoLongest as its most.
inline constexpr std::size_t kNoLongest = static_cast<std::size_t>(-1);
struct BandLengths {
    std::size_t least;
    std::size_t most;
};

struct WordDraw {
    // The draw's factor is U - undrawnLines (U being the last line's index), so the last
    // undrawnLines lines never come up.
    std::size_t undrawnLines;
    std::array<BandLengths, 3> bands; // by Band
    // The longest word a draw may give.
    std::size_t longestWord;

    // The fewest lines a list may have for a draw to find one: one more than undrawnLines.
    constexpr std::size_t MinimumLines() const { return undrawnLines + 1; }
    constexpr const BandLengths& LengthsOf(Band band) const {
        return bands[static_cast<std::size_t>(band)];
    }
    constexpr bool Fits(Band band, std::size_t length) const {
        return length >= LengthsOf(band).least && length <= LengthsOf(band).most;
    }
    // Lines 0 to U - undrawnLines of a list of `lineCount` lines.
    constexpr std::size_t DrawableLineCount(std::size_t lineCount) const {
        return lineCount >= MinimumLines() ? lineCount - undrawnLines : 0;
    }
};

struct ListReport {
    std::size_t lines = 0;
    std::array<std::size_t, 3> drawablePerBand{}; // by Band, of the trimmed drawable lines
    std::optional<std::size_t> overlongLine;      // first drawable line over longestWord
};
// The length of each line without its blanks at either end.
std::vector<std::size_t> TrimmedLengths(const std::vector<std::u32string>& lines);
// The survey of a list whose lines have these trimmed lengths.
ListReport SurveyWordList(const WordDraw& draw, const std::vector<std::size_t>& lengths);

// The same survey taken one line at a time, for a reader that keeps no list of lengths: told
// the number of lines first, then given each line's trimmed length in order.
class LineSurvey {
public:
    LineSurvey(const WordDraw& draw, std::size_t lineCount);
    void Add(std::size_t trimmedLength);
    const ListReport& Report() const { return report_; }

private:
    WordDraw draw_; // a copy: a survey may outlive the table it was given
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
ListVerdict JudgeWordList(const WordDraw& draw, const ListReport& report);

} // namespace kvarlin
