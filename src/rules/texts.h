#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts that more than one part of the game writes.
namespace kvarlin {

inline constexpr char32_t kBoxTitle[] = U"Игра";
inline constexpr char32_t kAppTitle[] = U"Кварлин слов";

// Plain decimal, with a leading "-" for negatives, no leading zeros or blanks.
std::u32string Decimal(std::int64_t value);

std::u32string BucksLineText(std::int32_t bucks);      // «у вас 10 буксов»
std::u32string MovesLineText(std::int16_t moves);      // «ход: 10»
std::u32string RankLineText(std::u32string_view rank); // «играет: новичок»

// What the box of a start-up that cannot find or use its word list adds for the player:
// the folder the game looked in, and what helps.
std::u32string WordListHelpText(std::u32string_view folder);

// Capital letters, Cyrillic (Ё and the other Windows-1251 capitals too) and Latin, become
// small letters; every other character stays as it is.
std::u32string LowerCase(std::u32string_view text);

} // namespace kvarlin
