#pragma once

#include <cstddef>
#include <string>

// The counts and places the manual pages write out in words («two tries», «the eleventh»,
// «восемь звуков», «до одиннадцатого»), from 1 to 20; any other number in digits.
namespace kvarlin::man {

std::string EnglishCount(std::size_t value);   // "five"
std::string EnglishOrdinal(std::size_t value); // "eleventh"

// The Russian forms of a noun after a count: «одна попытка», «две попытки», «пять попыток».
struct RussianNoun {
    bool feminine;
    const char* one;
    const char* few;
    const char* many;
};
std::string RussianCount(std::size_t value, const RussianNoun& noun); // «две попытки»
std::string RussianGenitiveOrdinal(std::size_t value); // «одиннадцатого»

} // namespace kvarlin::man
