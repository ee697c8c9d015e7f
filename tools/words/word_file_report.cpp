/*
 * Turns the bytes of a word file into one text and answers everything else from that text.
 * DescrambleWordFile comes first, since the count, the survey, the listing and the problem report
 * all walk its result with VisitLines. SurveyOf yields the report that ReportProblems expects, and
 * SeenLines finds repeats there by keeping places in the text instead of copies of lines.
 */
#include "word_file_report.h"

#include "list_problems.h"
#include "rules/game_numbers.h"
#include "shown_text.h"

#include <cstdint>
#include <vector>

namespace kvarlin {
namespace {

// The lines seen so far, each once, by where it starts in the text: an open-addressing
// table of 32-bit places (a text holds at most 64 MiB / 3 characters), grown as it fills,
// so that finding a repeat costs one look on average and a few bytes a distinct line.
class SeenLines {
public:
    explicit SeenLines(std::u32string_view text) : text_(text), slots_(1024, 0) {}

    // Whether an equal line was seen before; the line is remembered if not.
    bool Repeats(std::u32string_view line, std::uint32_t start) {
        // At least half the slots stay empty, so the probe below always reaches a zero and ends.
        // With 1024 slots, the table doubles once 512 lines are held.
        if ((used_ + 1) * 2 > slots_.size()) {
            Grow();
        }
        // Masking stands in for a remainder only while the size is a power of two, which doubling
        // from 1024 keeps.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = Hash(line) & mask;; at = (at + 1) & mask) {
            if (slots_[at] == 0) {
                // Stored one higher because 0 marks an empty slot: a line at place 0 is kept as 1.
                slots_[at] = start + 1;
                ++used_;
                return false;
            }
            // Different lines can meet in one slot, so the text itself decides.
            if (LineAt(slots_[at] - 1) == line) {
                return true;
            }
        }
    }

private:
    static std::size_t Hash(std::u32string_view line) {
        std::uint64_t hash = 14695981039346656037u;
        for (const char32_t c : line) {
            hash = (hash ^ c) * 1099511628211u;
        }
        // The mask keeps only low bits, so higher ones are folded into them.
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }

    // The trimmed line that starts at `start`: up to the next CR LF pair.
    std::u32string_view LineAt(std::uint32_t start) const {
        // A lone CR or LF does not end a line.
        std::size_t end = start;
        while (end < text_.size() &&
               !(text_[end] == U'\r' && end + 1 < text_.size() && text_[end + 1] == U'\n')) {
            ++end;
        }
        return TrimBlanks(text_.substr(start, end - start));
    }

    void Grow() {
        std::vector<std::uint32_t> old(slots_.size() * 2, 0);
        // After the swap `old` has the filled slots and `slots_` the doubled, empty ones.
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const std::uint32_t slot : old) {
            if (slot == 0) {
                continue;
            }
            std::size_t at = Hash(LineAt(slot - 1)) & mask;
            // No comparison is needed, as the held lines are already distinct.
            while (slots_[at] != 0) {
                at = (at + 1) & mask;
            }
            slots_[at] = slot;
        }
    }

    std::u32string_view text_;
    std::vector<std::uint32_t> slots_;
    std::size_t used_ = 0;
};

std::string OnLine(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line + 1) + ": " + what;
}

} // namespace

WordFileText DescrambleWordFile(std::string&& bytes) {
    WordFileText file;
    const std::string_view trimmed = TrimBlanks(bytes);
    file.leading = trimmed.empty() ? 0 : static_cast<std::size_t>(trimmed.data() - bytes.data());
    Descrambled plain = DescrambleText(trimmed);
    // Frees the buffer, which clear() need not do. `trimmed` dangles from here on, so `leading` is
    // worked out before.
    std::string().swap(bytes);
    file.text = std::move(plain.text);
    file.bad = plain.bad;
    if (file.bad) {
        // Counted within the trimmed bytes until now; the shift makes it a place in the whole
        // file.
        file.bad->firstByte += file.leading;
    }
    return file;
}

std::size_t LineCount(const WordFileText& file) {
    std::size_t count = 0;
    VisitLines(file.text, [&count](std::u32string_view, std::size_t) { ++count; });
    return count;
}

std::size_t ByteOf(const WordFileText& file, std::size_t at) {
    // Each character takes three bytes: with 2 leading blanks, the character at 4 begins at byte 2
    // + 12 + 1 = 15.
    return file.leading + 3 * at + 1;
}

void WriteLines(const WordFileText& file, std::ostream& out) {
    VisitLines(file.text,
               [&out](std::u32string_view line, std::size_t) { out << Shown(line) << '\n'; });
}

ListReport SurveyOf(const WordFileText& file) {
    LineSurvey survey(kWordDraw, LineCount(file));
    VisitLines(file.text, [&survey](std::u32string_view line, std::size_t) {
        survey.Add(TrimBlanks(line).size());
    });
    return survey.Report();
}

std::size_t ReportProblems(const WordFileText& file, const ListReport& report,
                           const std::function<void(const std::string&)>& said) {
    std::size_t problems = 0;
    for (const std::string& refusal : RefusalsOf(report)) {
        said(refusal);
        ++problems;
    }
    SeenLines seen(file.text);
    std::size_t index = 0;
    VisitLines(file.text, [&](std::u32string_view line, std::size_t start) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (IsUntypable(line[k])) {
                said(OnLine(index, "character " + std::to_string(k + 1) + " (byte " +
                                       std::to_string(ByteOf(file, start + k)) + ") is " +
                                       CharacterName(line[k]) +
                                       ", which a player cannot type, in " + Quoted(line)));
                ++problems;
            }
        }
        const std::u32string_view trimmed = TrimBlanks(line);
        if (trimmed.size() != line.size()) {
            said(OnLine(index, "blanks around " + Quoted(line)));
            ++problems;
        }
        // The place must be that of the trimmed line, because SeenLines reads it back from there:
        // two blanks before a line at 10 give 12. A blank line keeps its own start.
        const std::size_t trimmedStart =
            trimmed.empty() ? start
                            : start + static_cast<std::size_t>(trimmed.data() - line.data());
        // Blank lines count too, so the second one is reported as a duplicate.
        if (seen.Repeats(trimmed, static_cast<std::uint32_t>(trimmedStart))) {
            said(OnLine(index, "duplicate " + Quoted(trimmed)));
            ++problems;
        }
        ++index;
    });
    return problems;
}

} // namespace kvarlin
