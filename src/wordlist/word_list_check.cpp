/*
 * Tells whether a word list can serve a draw. TrimmedLengths measures the lines, SurveyWordList
 * counts the drawable ones by band, and JudgeWordList turns the counts into a verdict. No state is
 * kept between calls.
 */
#include "wordlist/word_list_check.h"

#include "wordlist/word_file.h"

#include <limits>

namespace kvarlin {

BandLengths LengthsOf(Band band) {
    switch (band) {
    case Band::Short:
        return {3, 7};
    case Band::Medium:
        return {8, 10};
    case Band::Long:
        break;
    }
    // Long returns here so that each path yields a value; its upper bound admits any length from
    // 11 up.
    return {11, std::numeric_limits<std::size_t>::max()};
}

bool FitsBand(Band band, std::size_t length) {
    const auto lengths = LengthsOf(band);
    return length >= lengths.least && length <= lengths.most;
}

std::size_t DrawableLineCount(std::size_t lineCount) {
    return lineCount >= kMinimumLines ? lineCount - 5 : 0;
}

std::vector<std::size_t> TrimmedLengths(const std::vector<std::u32string>& lines) {
    std::vector<std::size_t> lengths;
    lengths.reserve(lines.size());
    for (const std::u32string& line : lines) {
        lengths.push_back(TrimBlanks(line).size());
    }
    return lengths;
}

ListReport SurveyWordList(const std::vector<std::size_t>& lengths) {
    ListReport report;
    report.lines = lengths.size();
    const std::size_t drawable = DrawableLineCount(lengths.size());
    for (std::size_t i = 0; i < drawable; ++i) {
        const std::size_t length = lengths[i];
        for (const Band band : kBands) {
            if (FitsBand(band, length)) {
                ++report.drawablePerBand[static_cast<std::size_t>(band)];
            }
        }
        // An overlong word has already counted as Long, so it can fill that band; only this field
        // gives it away.
        if (length > kLongestWord && !report.overlongLine) {
            report.overlongLine = i;
        }
    }
    return report;
}

ListVerdict JudgeWordList(const ListReport& report) {
    // Tested first, since a list this short has no drawable lines and would pass for an empty
    // band.
    if (report.lines < kMinimumLines) {
        return {ListFault::TooFewLines, Band::Short, 0};
    }
    for (const Band band : kBands) {
        if (report.drawablePerBand[static_cast<std::size_t>(band)] == 0) {
            return {ListFault::EmptyBand, band, 0};
        }
    }
    if (report.overlongLine) {
        return {ListFault::OverlongWord, Band::Short, *report.overlongLine};
    }
    return {};
}

} // namespace kvarlin
