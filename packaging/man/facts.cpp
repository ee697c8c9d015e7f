// The facts of the game that its manual pages state, taken from the game's own tables and
// written as a CMake script that the install reads before it makes each page from its
// template (packaging/man/*.in): the prices, pays, fines and starting values of
// rules/game_numbers.h, the bands and what the word list must hold (kWordDraw there), and the
// cue files. A page thus states only what the game it comes with does.
//   kvarlin-man-facts OUT.cmake
#include "rules/cue.h"
#include "rules/game_numbers.h"
#include "wordlist/word_file.h"
#include "wordlist/word_list_check.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

struct Number {
    std::string_view name; // the template's @KVARLIN_name@
    std::int64_t value;
};

using kvarlin::kWordDraw;
const kvarlin::BandLengths kShort = kWordDraw.LengthsOf(kvarlin::Band::Short);
const kvarlin::BandLengths kMedium = kWordDraw.LengthsOf(kvarlin::Band::Medium);
const kvarlin::BandLengths kLong = kWordDraw.LengthsOf(kvarlin::Band::Long);

const Number kNumbers[] = {
    {"STARTING_BUCKS", kvarlin::kStartingBucks},
    {"MOVES_PER_WORD", kvarlin::kMovesPerWord},
    {"PAY_PER_OPENED_LETTER", kvarlin::kPayPerOpenedLetter},
    {"MISSED_MOVE_FINE", kvarlin::kMissedMoveFine},
    {"SAID_WORD_PAY", kvarlin::kSaidWordPay},
    {"WRONG_WORD_FINE", kvarlin::kWrongWordFine},
    {"LETTER_PRICE", kvarlin::kLetterPrice},
    {"SHORT_LEAST", static_cast<std::int64_t>(kShort.least)},
    {"SHORT_MOST", static_cast<std::int64_t>(kShort.most)},
    {"MEDIUM_LEAST", static_cast<std::int64_t>(kMedium.least)},
    {"MEDIUM_MOST", static_cast<std::int64_t>(kMedium.most)},
    {"LONG_LEAST", static_cast<std::int64_t>(kLong.least)},
    {"MINIMUM_LINES", static_cast<std::int64_t>(kWordDraw.MinimumLines())},
    {"LONGEST_WORD", static_cast<std::int64_t>(kWordDraw.longestWord)},
    {"LARGEST_WORD_FILE_MIB", static_cast<std::int64_t>(kvarlin::kLargestWordFile >> 20)},
};

// The cue files as the pages list them, in roff, but for the last: the page goes on with
// "and" and then KVARLIN_MAN_LAST_CUE.
static_assert(kvarlin::kCueNames.size() >= 2);
std::string CueLines() {
    const std::size_t beforeLast = kvarlin::kCueNames.size() - 2;
    std::string lines;
    for (std::size_t i = 0; i < beforeLast; ++i) {
        lines += ".IR " + std::string(kvarlin::kCueNames[i].file) + " ,\n";
    }
    return lines + ".I " + std::string(kvarlin::kCueNames[beforeLast].file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kvarlin-man-facts OUT.cmake\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    for (const Number& number : kNumbers) {
        out << "set(KVARLIN_" << number.name << " " << number.value << ")\n";
    }
    out << "set(KVARLIN_MAN_CUES [==[" << CueLines() << "]==])\n";
    out << "set(KVARLIN_MAN_LAST_CUE " << kvarlin::kCueNames.back().file << ")\n";
    out.close();
    if (!out) {
        std::cerr << "kvarlin-man-facts: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
