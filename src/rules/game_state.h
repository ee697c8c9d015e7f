#pragma once

#include "rules/game_numbers.h"
#include "rules/rank_ladder.h"
#include "wordlist/word_list_load.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvarlin {

// A flag in the form the scenario transcripts print it: a 16-bit value, true = -1,
// false = 0, as the scenario files hold it.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

// The slots of the tried letters, by the moves left after each (MakeMove): slot 0 to the
// last slot, kUsedLetterSlots - 1.
inline constexpr std::size_t kUsedLetterSlots = 17;

// The one record of the game in progress. Positions in strings count from 1.
struct GameState {
    WordList wordList;        // the descrambled lines, in file order, and their trimmed lengths
    std::int32_t wordLen = 0; // characters of `word`
    std::array<std::u32string, kUsedLetterSlots>
        usedLetters;                     // tried letters, lower-cased, by moves left (MakeMove)
    std::vector<std::u32string> letters; // slot i holds letter i of `word`; slot 0 empty
    std::u32string word;
    std::u32string mask; // "*" for each hidden letter
    std::int16_t movesLeft = kMovesPerWord;
    std::int16_t sayAttempts = 0;
    std::int32_t bucks = kStartingBucks; // may fall below 0
    // The band of the word in play, written by NewWord and never read by the game: the band
    // is worked out from solvedCount each time. They are kept because the scenario
    // transcripts print them with the rest of the state.
    Flag bandShort = kFalse;
    Flag bandMedium = kFalse;
    Flag bandLong = kFalse;
    std::u32string pinLetter1; // opened for free at pinPos1
    std::u32string pinLetter2;
    std::int16_t solvedCount = 0; // picks the band of the next word
    std::int16_t rankCounter = 0;
    std::u32string rank = kStartingRank;
    std::int16_t pinPos1 = 0; // 1..wordLen
    std::int16_t pinPos2 = 0;

    bool operator==(const GameState&) const = default;
};

} // namespace kvarlin
