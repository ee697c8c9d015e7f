/*
 * Turns the survey of a word list, or the size of its file, into message texts saying why the game
 * would refuse it, where an empty result means no refusal; the limits quoted are the same
 * constants that are tested.
 */
#include "list_problems.h"

#include "rules/game_numbers.h"
#include "wordlist/word_file.h"

namespace kvarlin {

// «short (N-M letters)», or «long (N+ letters)» for a band without a longest length: the
// lengths are the draw's own.
std::string BandName(Band band) {
    const BandLengths lengths = kWordDraw.LengthsOf(band);
    const std::string least = std::to_string(lengths.least);
    const std::string span =
        lengths.most == kNoLongest ? least + "+" : least + "-" + std::to_string(lengths.most);
    const char* name = band == Band::Short ? "short" : band == Band::Medium ? "medium" : "long";
    return std::string(name) + " (" + span + " letters)";
}

std::vector<std::string> RefusalsOf(const ListReport& report) {
    std::vector<std::string> found;
    if (report.lines < kWordDraw.MinimumLines()) {
        found.push_back(std::to_string(report.lines) + " lines, the game needs at least " +
                        std::to_string(kWordDraw.MinimumLines()));
    } else {
        // Bands are looked at only when there are enough lines, so a list that is too short gets
        // no further messages about empty bands.
        for (const Band band : kBands) {
            if (report.drawablePerBand[static_cast<std::size_t>(band)] == 0) {
                found.push_back(std::string("no drawable word in the ") + BandName(band) + " band");
            }
        }
    }
    if (report.overlongLine) {
        found.push_back("line " + std::to_string(*report.overlongLine + 1) + ": longer than " +
                        std::to_string(kWordDraw.longestWord) + " letters");
    }
    return found;
}

std::vector<std::string> SizeRefusalOf(std::uintmax_t bytes) {
    // A file of exactly the limit still passes.
    if (bytes <= kLargestWordFile) {
        return {};
    }
    return {"its word file would take " + std::to_string(bytes) + " bytes, and the game reads " +
            "none larger than " + std::to_string(kLargestWordFile >> 20) + " MiB (" +
            std::to_string(kLargestWordFile) + " bytes)"};
}

} // namespace kvarlin
