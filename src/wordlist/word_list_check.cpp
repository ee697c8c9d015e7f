/*
 * Counts, band by band, the lines a draw can reach, and turns those counts into a verdict. Lengths
 * pass one at a time through a LineSurvey, and JudgeWordList then needs only its report, not the
 * lines.
 */
#include "wordlist/word_list_check.h"

#include "wordlist/word_file.h"

namespace kvarlin {

std::vector<std::size_t> TrimmedLengths(const std::vector<std::u32string>& lines) {
    std::vector<std::size_t> lengths;
    lengths.reserve(lines.size());
    for (const std::u32string& line : lines) {
        lengths.push_back(TrimBlanks(line).size());
    }
    return lengths;
}

LineSurvey::LineSurvey(const WordDraw& draw, std::size_t lineCount)
    : draw_(draw), drawable_(draw.DrawableLineCount(lineCount)) {
    report_.lines = lineCount;
}

void LineSurvey::Add(std::size_t length) {
    const std::size_t line = next_++;
    // Lines past the drawable ones count in report_.lines alone, so an overlong word there is no
    // fault: with undrawnLines 2 and 10 lines, only 0 to 7 are surveyed.
    if (line >= drawable_) {
        return;
    }
    for (const Band band : kBands) {
        if (draw_.Fits(band, length)) {
            ++report_.drawablePerBand[static_cast<std::size_t>(band)];
        }
    }
    if (length > draw_.longestWord && !report_.overlongLine) {
        report_.overlongLine = line;
    }
}

ListReport SurveyWordList(const WordDraw& draw, const std::vector<std::size_t>& lengths) {
    LineSurvey survey(draw, lengths.size());
    for (const std::size_t length : lengths) {
        survey.Add(length);
    }
    return survey.Report();
}

ListVerdict JudgeWordList(const WordDraw& draw, const ListReport& report) {
    // Has to come first: a list this short has no drawable line, so the band test would report
    // EmptyBand instead.
    if (report.lines < draw.MinimumLines()) {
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
