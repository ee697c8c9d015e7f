/*
 * Puts numbers from 1 to 20 into English or Russian words by table lookup, and writes any other
 * number in digits. HasWord makes that choice for all four functions, so a table is read at value
 * - 1 only once the range is known to fit. Digits still follow the grammar: suffixes and noun
 * forms come from the last two digits.
 */
#include "number_words.h"

#include <array>

namespace kvarlin::man {
namespace {

using Words = std::array<const char*, 20>; // the words for 1 to 20

// In each table the word for n stands at n - 1. A list with fewer than 20 entries would still
// compile and leave null pointers at its end.
constexpr Words kEnglishCounts = {
    "one",     "two",     "three",     "four",     "five",     "six",      "seven",
    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen", "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty",
};
constexpr Words kEnglishOrdinals = {
    "first",     "second",    "third",       "fourth",     "fifth",      "sixth",      "seventh",
    "eighth",    "ninth",     "tenth",       "eleventh",   "twelfth",    "thirteenth", "fourteenth",
    "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth", "twentieth",
};
// The masculine forms; one and two have feminine ones of their own.
constexpr Words kRussianCounts = {
    "один",        "два",        "три",          "четыре",       "пять",
    "шесть",       "семь",       "восемь",       "девять",       "десять",
    "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать", "пятнадцать",
    "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать", "двадцать",
};
constexpr Words kRussianGenitiveOrdinals = {
    "первого",       "второго",      "третьего",       "четвёртого",     "пятого",
    "шестого",       "седьмого",     "восьмого",       "девятого",       "десятого",
    "одиннадцатого", "двенадцатого", "тринадцатого",   "четырнадцатого", "пятнадцатого",
    "шестнадцатого", "семнадцатого", "восемнадцатого", "девятнадцатого", "двадцатого",
};

// Refusing 0 also keeps value - 1 from wrapping round. One table's size serves for all, as they
// share the type Words.
bool HasWord(std::size_t value) {
    return value >= 1 && value <= kEnglishCounts.size();
}

} // namespace

std::string EnglishCount(std::size_t value) {
    return HasWord(value) ? kEnglishCounts[value - 1] : std::to_string(value);
}

std::string EnglishOrdinal(std::size_t value) {
    if (HasWord(value)) {
        return kEnglishOrdinals[value - 1];
    }
    const std::size_t last = value % 10;
    // The tens digit: 111 gives 11 / 10 = 1, hence "111th", while 121 gives 2, hence "121st".
    const bool teen = value % 100 / 10 == 1;
    const char* suffix = teen || last > 3 || last == 0 ? "th"
                         : last == 1                   ? "st"
                         : last == 2                   ? "nd"
                                                       : "rd";
    return std::to_string(value) + suffix;
}

std::string RussianCount(std::size_t value, const RussianNoun& noun) {
    std::string count = std::to_string(value);
    if (HasWord(value)) {
        count = noun.feminine && value == 1   ? "одна"
                : noun.feminine && value == 2 ? "две"
                                              : kRussianCounts[value - 1];
    }
    const std::size_t last = value % 10;
    const bool teen = value % 100 / 10 == 1;
    // Chosen for worded and digit counts alike: 12 is a teen and takes many, 21 takes one, 22
    // takes few, 0 takes many.
    const char* form = teen || last == 0 || last > 4 ? noun.many : last == 1 ? noun.one : noun.few;
    return count + " " + form;
}

std::string RussianGenitiveOrdinal(std::size_t value) {
    // Past the table the ending is fixed: 21 gives «21-го».
    return HasWord(value) ? kRussianGenitiveOrdinals[value - 1] : std::to_string(value) + "-го";
}

} // namespace kvarlin::man
