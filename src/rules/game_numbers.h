#pragma once

#include "wordlist/word_list_check.h"

#include <cstdint>
#include <limits>

// The game's prices, payouts and fines, and what every game starts with. Each is written
// here only; the rules and their texts take them from here.
namespace kvarlin {

inline constexpr std::int32_t kStartingBucks = 10;
inline constexpr std::int16_t kMovesPerWord = 10; // also the moves of a new game
inline constexpr std::int16_t kSayAttemptsPerWord = 2;

inline constexpr std::int32_t kGiveUpFine = 50;         // a new word while one is unsolved
inline constexpr std::int32_t kPayPerOpenedLetter = 10; // each position a move opens
inline constexpr std::int32_t kMissedMoveFine = 10;     // a move that opens nothing
inline constexpr std::int32_t kSaidWordPay = 50;
inline constexpr std::int32_t kWrongWordFine = 30;
inline constexpr std::int32_t kLetterPrice = 30;

// A bought letter draws RoundHalfEven(RandomUnit * kBankruptcyDrawRange); the draw
// kBankruptcyDraw empties a purse above 0 instead.
inline constexpr double kBankruptcyDrawRange = 30;
inline constexpr std::int64_t kBankruptcyDraw = 15;

// The band of the next word: short below kMediumFromSolved solved words, medium below
// kLongFromSolved, long from there on.
inline constexpr std::int16_t kMediumFromSolved = 5;
inline constexpr std::int16_t kLongFromSolved = 11;

// What the draw of a new word takes from the list: the lengths of each band's words, the
// last lines that never come up, and the longest word, since a position in a word is
// 16-bit. The start-up's check of the list and the word-list tool judge a list by it.
inline constexpr WordDraw kWordDraw = {
    .undrawnLines = 5,
    .bands = {{{.least = 3, .most = 7},
               {.least = 8, .most = 10},
               {.least = 11, .most = kNoLongest}}},
    .longestWord = std::numeric_limits<std::int16_t>::max(),
};

} // namespace kvarlin
