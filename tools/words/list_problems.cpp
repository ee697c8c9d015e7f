/*
 * Puts the problems of a loaded word list into text. RefusalsOf draws on the counts in the load
 * report and then scans the lines themselves, while BlemishesOf looks only at the lines and their
 * stored lengths. Both leave the list unchanged and return an empty vector when they find nothing.
 */
#include "list_problems.h"

#include "base/utf8.h"

#include <limits>
#include <set>

namespace kvarlin {
namespace {

std::string OnLine(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line + 1) + ": " + what;
}

} // namespace

// «short (3-7 letters)», «long (11+ letters)»: the lengths are the draw's own.
std::string BandName(Band band) {
    const BandLengths lengths = LengthsOf(band);
    const std::string least = std::to_string(lengths.least);
    // The largest size_t stands for a band with no upper limit, shown as "+".
    const std::string span = lengths.most == std::numeric_limits<std::size_t>::max()
                                 ? least + "+"
                                 : least + "-" + std::to_string(lengths.most);
    const char* name = band == Band::Short ? "short" : band == Band::Medium ? "medium" : "long";
    return std::string(name) + " (" + span + " letters)";
}

std::vector<std::string> RefusalsOf(const LoadedWordList& loaded) {
    std::vector<std::string> found;
    const ListReport& report = loaded.report;
    // A list that is too short gets this one message, and its bands are not looked at.
    if (report.lines < kMinimumLines) {
        found.push_back(std::to_string(report.lines) + " lines, the game needs at least " +
                        std::to_string(kMinimumLines));
    } else {
        for (const Band band : kBands) {
            if (report.drawablePerBand[static_cast<std::size_t>(band)] == 0) {
                found.push_back(std::string("no drawable word in the ") + BandName(band) + " band");
            }
        }
    }
    if (report.overlongLine) {
        found.push_back(OnLine(*report.overlongLine,
                               "longer than " + std::to_string(kLongestWord) + " letters"));
    }
    const std::vector<std::u32string>& lines = loaded.list.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the first NUL of a line is named.
        if (const auto at = lines[i].find(U'\0'); at != std::u32string::npos) {
            found.push_back(OnLine(i, "a NUL character at character " + std::to_string(at + 1)));
        }
    }
    return found;
}

std::vector<std::string> BlemishesOf(const LoadedWordList& loaded) {
    std::vector<std::string> found;
    const std::vector<std::u32string>& lines = loaded.list.lines;
    std::set<std::u32string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        // The stored length differs from the line's own size when there are blanks around the
        // word.
        if (loaded.list.lengths[i] != line.size()) {
            found.push_back(OnLine(i, "blanks around \"" + ToUtf8(line) + "\""));
        }
        // Lines are compared without their outer blanks, so "word" followed by "word " is a
        // duplicate; that second line then gets both messages. The first occurrence is never
        // named, each later one is.
        if (!seen.insert(std::u32string(TrimBlanks(line))).second) {
            found.push_back(OnLine(i, "duplicate \"" + ToUtf8(TrimBlanks(line)) + "\""));
        }
    }
    return found;
}

} // namespace kvarlin
