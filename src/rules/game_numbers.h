#pragma once

#include <cstdint>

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

} // namespace kvarlin
