// The facts of the game that its manual pages state, taken from the game's own tables and
// written as a CMake script that the install reads before it makes each page from its
// template (packaging/man/*.in): the prices, pays, fines, tries and starting values of
// rules/game_numbers.h, the bands and what the word list must hold (kWordDraw there), the
// rank names (rules/rank_ladder.h) and the cue files. A page thus states only what the game
// it comes with does.
//   kvarlin-man-facts OUT.cmake
#include "base/utf8.h"
#include "number_words.h"
#include "rules/cue.h"
#include "rules/game_numbers.h"
#include "rules/names.h"
#include "rules/rank_ladder.h"
#include "rules/texts.h"
#include "wordlist/word_file.h"
#include "wordlist/word_list_check.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

struct Words {
    std::string name; // the template's @KVARLIN_name@
    std::string value;
};

auto AsCount(std::int64_t value) {
    return static_cast<std::size_t>(value);
}

// The pages name the ranks in the ladder's order: the first, the two that steps give, and
// the game's own name for the top, after which a new game is offered.
bool GivesARank(const kvarlin::RankStep& step) {
    return step.rank != nullptr;
}
bool LadderAsThePagesTellIt() {
    const auto& ladder = kvarlin::kRankLadder;
    return std::size(ladder) == 3 && GivesARank(ladder[0]) && GivesARank(ladder[1]) &&
           !GivesARank(ladder[2]) && ladder[2].top;
}

// The Russian page names the ranks in the genitive («от новичка до мастера»).
struct RankOf {
    std::u32string_view rank;
    std::string_view genitive;
};
constexpr RankOf kRanksOf[] = {
    {kvarlin::kStartingRank, "новичка"},
    {kvarlin::kMasterRank, "мастера"},
    {kvarlin::kExpertRank, "знатока"},
    {kvarlin::kAppTitle, "Кварлина слов"},
};
std::string GenitiveOf(std::u32string_view rank) {
    for (const RankOf& of : kRanksOf) {
        if (of.rank == rank) {
            return std::string(of.genitive);
        }
    }
    throw std::runtime_error("no genitive of the rank «" + kvarlin::ToUtf8(rank) +
                             "»: add it to packaging/man/facts.cpp");
}

// The facts that the pages write out in words.
std::vector<Words> WordedFacts() {
    using namespace kvarlin;
    using namespace kvarlin::man;
    if (!LadderAsThePagesTellIt()) {
        throw std::runtime_error("the rank ladder has changed: rewrite the manual pages' "
                                 "sentence of the ranks and their facts here");
    }
    const std::size_t tries = AsCount(kSayAttemptsPerWord);
    const std::size_t undrawn = kWordDraw.undrawnLines;
    const std::u32string ranks[] = {kStartingRank, kRankLadder[0].rank, kRankLadder[1].rank,
                                    kAppTitle};
    std::vector<Words> words = {
        {"TRIES_EN", EnglishCount(tries) + (tries == 1 ? " try" : " tries")},
        {"TRIES_RU", RussianCount(tries, {true, "попытка", "попытки", "попыток"})},
        {"UNDRAWN_LINES_EN", EnglishCount(undrawn)},
        {"UNDRAWN_LINES_RU", ToUtf8(GenitiveNumberText(undrawn))},
        {"SHORT_WORDS_EN", EnglishCount(AsCount(kMediumFromSolved))},
        {"SHORT_WORDS_RU", ToUtf8(GenitiveNumberText(AsCount(kMediumFromSolved)))},
        {"LAST_MEDIUM_WORD_EN", EnglishOrdinal(AsCount(kLongFromSolved))},
        {"LAST_MEDIUM_WORD_RU", RussianGenitiveOrdinal(AsCount(kLongFromSolved))},
        {"CUE_COUNT_EN", EnglishCount(kCueNames.size())},
        {"CUE_COUNT_RU", RussianCount(kCueNames.size(), {false, "звук", "звука", "звуков"})},
    };
    const std::string_view rankNames[] = {"STARTING_RANK", "SECOND_RANK", "THIRD_RANK", "TOP_RANK"};
    static_assert(std::size(rankNames) == std::size(ranks));
    for (std::size_t i = 0; i < std::size(ranks); ++i) {
        words.push_back({std::string(rankNames[i]), ToUtf8(ranks[i])});
        words.push_back({std::string(rankNames[i]) + "_GENITIVE", GenitiveOf(ranks[i])});
    }
    return words;
}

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
    std::vector<Words> worded;
    try {
        worded = WordedFacts();
    } catch (const std::exception& error) {
        std::cerr << "kvarlin-man-facts: " << error.what() << "\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    for (const Number& number : kNumbers) {
        out << "set(KVARLIN_" << number.name << " " << number.value << ")\n";
    }
    for (const Words& words : worded) {
        out << "set(KVARLIN_" << words.name << " [==[" << words.value << "]==])\n";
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
