/*
 * Pins the exact wording of the game's status lines, boxes and no-display error, together with the
 * rounding and letter-case helpers. Each test passes fixed values straight to the functions and
 * compares whole results, so a changed space or full stop fails it. The tests share no state and
 * can run in any order.
 */
#include "rules/rounding.h"
#include "rules/texts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

namespace kvarlin {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // A tie goes to the even side whatever the sign: 14.5 gives 14 but 15.5 gives 16, and -2.5
    // gives -2. Values just off a tie go to the nearest, as 2.4999 and 2.5001 show. 1e30 does not
    // fit the result type and stops at INT64_MAX.
    const std::pair<double, std::int64_t> cases[] = {
        {14.5, 14},       {15.5, 16},       {0.5, 0},     {1.5, 2},          {2.5, 2},    {-0.5, 0},
        {-1.5, -2},       {-2.5, -2},       {-14.5, -14}, {2.4999, 2},       {2.5001, 3}, {-0.4, 0},
        {0.2 * 5 + 1, 2}, {0.8 * 5 + 1, 5}, {29.99, 30},  {1e30, INT64_MAX},
    };
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    }
}

TEST(StatusLines, NumbersArePlainDecimal) {
    EXPECT_EQ(BucksLineText(10), U"у вас 10 буксов");
    EXPECT_EQ(BucksLineText(-40), U"у вас -40 буксов");
    EXPECT_EQ(MovesLineText(0), U"ход: 0");
    EXPECT_EQ(RankLineText(U"новичок"), U"играет: новичок");
}

TEST(BoxTexts, NumbersAndRanksStandInTheirPlaces) {
    // The noun stays «букв» or «буксов» whatever the number, so 3 also gives «3 букв».
    const std::pair<std::u32string, std::u32string> cases[] = {
        {WordLengthText(12), U"В слове 12 букв"},
        {LetterPriceQuestion(30), U"Буква стоит 30 буксов."},
        {PositionBeyondWordText(3), U"В слове всего 3 букв!"},
        {MovesReportText(-2), U"Ход: -2"},
        {BucksReportText(-40), U"У вас -40 буксов"},
        {RankReportText(U"знаток"), U"Вы знаток!"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
}

TEST(StandardErrorTexts, NoDisplayNamesWhatWasTriedInBothLanguages) {
    // The first argument goes into the Russian half and the second into the English one; swapping
    // them would mix the languages.
    EXPECT_EQ(NoDisplayText("X11 (DISPLAY не задан)", "X11 (DISPLAY unset)"),
              "Кварлин слов: окно не открыть: нет ни одного дисплея, к которому можно "
              "подключиться.\n  Пробовали: X11 (DISPLAY не задан).\n"
              "Kvarlin of Words: cannot open its window: no display could be reached.\n"
              "  Tried: X11 (DISPLAY unset).\n");
}

TEST(GenitiveNumberText, InWordsFromOneToTwentyElseInDigits) {
    const std::pair<std::size_t, std::u32string> cases[] = {
        {1, U"одного"},    {3, U"трёх"}, {5, U"пяти"}, {11, U"одиннадцати"},
        {20, U"двадцати"}, {21, U"21"},  {0, U"0"},
    };
    for (const auto& [value, words] : cases) {
        EXPECT_EQ(GenitiveNumberText(value), words) << value;
    }
}

TEST(LowerCyrillicAndLatin, CapitalsOfCyrillicAndLatinOnly) {
    EXPECT_EQ(LowerCyrillicAndLatin(U"АБВЭЮЯ"), U"абвэюя");
    EXPECT_EQ(LowerCyrillicAndLatin(U"Ё"), U"ё");
    // These capitals, like Ё, lie outside the run from А to Я, so the fixed step of 32 that lowers
    // that run does not fit them: І to і is 80 codes, Ґ to ґ just one.
    EXPECT_EQ(LowerCyrillicAndLatin(U"ЎІЇЄҐ"), U"ўіїєґ");
    EXPECT_EQ(LowerCyrillicAndLatin(U"QwZ"), U"qwz");
    EXPECT_EQ(LowerCyrillicAndLatin(U"1 ж!*ß"), U"1 ж!*ß");
}

} // namespace
} // namespace kvarlin
