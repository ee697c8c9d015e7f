// The words in which the manual pages state the game's counts and places, and the forms of
// the noun that follows a Russian count.
#include "man/number_words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kvarlin::man {
namespace {

// Twenty is the last number given as a word, so 21 falls to digits, and so does 0. An ordinal in
// digits takes its ending from the last digit, except that 11, 12 and 13 as the last two digits
// take th: 101 gives 101st, yet 111 gives 111th.
TEST(ManNumberWords, EnglishCountsAndPlacesInWordsUpToTwentyThenInDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {EnglishCount(1), "one"},        {EnglishCount(5), "five"},
        {EnglishCount(8), "eight"},      {EnglishCount(20), "twenty"},
        {EnglishCount(21), "21"},        {EnglishCount(0), "0"},
        {EnglishOrdinal(1), "first"},    {EnglishOrdinal(11), "eleventh"},
        {EnglishOrdinal(12), "twelfth"}, {EnglishOrdinal(20), "twentieth"},
        {EnglishOrdinal(21), "21st"},    {EnglishOrdinal(22), "22nd"},
        {EnglishOrdinal(23), "23rd"},    {EnglishOrdinal(24), "24th"},
        {EnglishOrdinal(30), "30th"},    {EnglishOrdinal(101), "101st"},
        {EnglishOrdinal(111), "111th"},  {EnglishOrdinal(112), "112th"},
        {EnglishOrdinal(113), "113th"},  {EnglishOrdinal(0), "0th"},
    };
    // The calls already ran while the table was built, so a failure shows both strings but not the
    // number passed.
    for (const auto& [got, expected] : cases) {
        EXPECT_EQ(got, expected);
    }
}

TEST(ManNumberWords, RussianCountsTakeTheNounsFormAndGender) {
    // True selects the feminine «одна» and «две»; the three forms stand after 1, after 2 to 4, and
    // after 5 or more.
    const RussianNoun tries = {true, "попытка", "попытки", "попыток"};
    // False selects the masculine «один» and «два».
    const RussianNoun cues = {false, "звук", "звука", "звуков"};
    // The form follows the last digit even when the count is in digits, so 21 takes «попытка» like
    // 1. Last two digits of 11 to 14 override that: 112 ends in 2 but takes «попыток».
    const std::pair<std::string, std::string> cases[] = {
        {RussianCount(1, tries), "одна попытка"},
        {RussianCount(2, tries), "две попытки"},
        {RussianCount(4, tries), "четыре попытки"},
        {RussianCount(5, tries), "пять попыток"},
        {RussianCount(11, tries), "одиннадцать попыток"},
        {RussianCount(14, tries), "четырнадцать попыток"},
        {RussianCount(21, tries), "21 попытка"},
        {RussianCount(22, tries), "22 попытки"},
        {RussianCount(25, tries), "25 попыток"},
        {RussianCount(112, tries), "112 попыток"},
        {RussianCount(0, tries), "0 попыток"},
        {RussianCount(1, cues), "один звук"},
        {RussianCount(2, cues), "два звука"},
        {RussianCount(8, cues), "восемь звуков"},
        {RussianGenitiveOrdinal(1), "первого"},
        {RussianGenitiveOrdinal(4), "четвёртого"},
        {RussianGenitiveOrdinal(11), "одиннадцатого"},
        {RussianGenitiveOrdinal(21), "21-го"},
    };
    for (const auto& [got, expected] : cases) {
        EXPECT_EQ(got, expected);
    }
}

} // namespace
} // namespace kvarlin::man
