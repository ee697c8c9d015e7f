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

LineSurvey::LineSurvey(std::size_t lineCount) : drawable_(DrawableLineCount(lineCount)) {
    report_.lines = lineCount;
}

void LineSurvey::Add(std::size_t length) {
    const std::size_t line = next_++;
    if (line >= drawable_) {
        return;
    }
    for (const Band band : kBands) {
        if (FitsBand(band, length)) {
            ++report_.drawablePerBand[static_cast<std::size_t>(band)];
        }
    }
    if (length > kLongestWord && !report_.overlongLine) {
        report_.overlongLine = line;
    }
}

ListReport SurveyWordList(const std::vector<std::size_t>& lengths) {
    LineSurvey survey(lengths.size());
    for (const std::size_t length : lengths) {
        survey.Add(length);
    }
    return survey.Report();
}

ListVerdict JudgeWordList(const ListReport& report) {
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
