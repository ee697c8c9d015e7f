#include "rules/game_numbers.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "wordlist/cp1251.h"
#include "wordlist/word_file.h"
#include "wordlist/word_list_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace kvarlin {
namespace {

// With the key "kvarln" (107 118 97 114 108 110), «а» (224) scrambles in turn to
// 224^107 = 139, 224^118 = 150, 224^97 = 129, 224^114 = 146, 224^108 = 140, 224^110 = 142.
TEST(DescrambleText, KeyLettersServeInTurnAndStartAgainAtTheSeventhGroup) {
    EXPECT_EQ(ScrambleText(U"ааааааа"), "139150129146140142139");
    EXPECT_EQ(DescrambleText("139150129146140142139").text, U"ааааааа");
}

TEST(DescrambleText, Cases) {
    struct Case {
        const char* scrambled;
        std::u32string plain;
    };
    const Case cases[] = {
        {"", U""},
        // A last group of one or two digits still counts: 1^107 = 106 «j».
        {"1", U"j"},
        {"139012", U"аz"}, // the second group takes the second key letter: 12^118 = 122 «z»
        // A group that does not begin with a number reads as 0: 0^107 = 107 «k».
        {"abc", U"k"},
        {" 12", U"g"},
        // Trailing blanks of the plain text go (32^118 = 86, 32^97 = 65); leading ones stay.
        {"075086", U""},
        {"075150065", U" а"},
        // CR (13^107 = 102) and LF (10^118 = 124) pass through like any character.
        {"102124", U"\r\n"},
    };
    for (const Case& c : cases) {
        const Descrambled result = DescrambleText(c.scrambled);
        EXPECT_FALSE(result.bad) << c.scrambled;
        EXPECT_EQ(result.text, c.plain) << c.scrambled;
    }
}

TEST(DescrambleText, GroupsThatGiveNoCharacterAreReported) {
    struct Case {
        const char* scrambled;
        std::size_t group;
        std::size_t firstByte;
    };
    const Case cases[] = {
        {"999", 0, 1},    // 999^107 is far above 255
        {"139256", 1, 4}, // 256^118 = 374
        {"139-01", 1, 4}, // -1 XOR anything positive stays negative
    };
    for (const Case& c : cases) {
        const Descrambled result = DescrambleText(c.scrambled);
        ASSERT_TRUE(result.bad) << c.scrambled;
        EXPECT_EQ(result.bad->group, c.group) << c.scrambled;
        EXPECT_EQ(result.bad->firstByte, c.firstByte) << c.scrambled;
        EXPECT_TRUE(result.text.empty());
    }
}

TEST(ScrambleText, RoundTripGivesThePlainTextBackTrailingBlanksApart) {
    const std::u32string plain = U"  ёлка\r\nЁж\r\nкот\r\n\r\nдом  ";
    const auto scrambled = ScrambleText(plain);
    ASSERT_TRUE(scrambled);
    EXPECT_EQ(scrambled->size(), plain.size() * 3);
    EXPECT_EQ(DescrambleText(*scrambled).text, U"  ёлка\r\nЁж\r\nкот\r\n\r\nдом");
}

TEST(ScrambleText, RefusesCharactersOutsideWindows1251) {
    EXPECT_FALSE(ScrambleText(U"кот中"));
    EXPECT_FALSE(ScrambleText(U"\U0001F600"));
}

TEST(Cp1251, CyrillicCodesFollowTheChart) {
    EXPECT_EQ(Cp1251ToUnicode(192), U'А');
    EXPECT_EQ(Cp1251ToUnicode(255), U'я');
    EXPECT_EQ(Cp1251ToUnicode(168), U'Ё');
    EXPECT_EQ(Cp1251ToUnicode(184), U'ё');
    EXPECT_EQ(Cp1251ToUnicode(0x88), U'€');
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(c)), c) << code;
    }
}

TEST(CutLines, CutsAtCrLfOnly) {
    using Lines = std::vector<std::u32string>;
    EXPECT_EQ(CutLines(U""), Lines{});
    EXPECT_EQ(CutLines(U"кот"), Lines{U"кот"});
    EXPECT_EQ(CutLines(U"кот\r\nдом"), (Lines{U"кот", U"дом"}));
    EXPECT_EQ(CutLines(U"кот\r\n"), (Lines{U"кот", U""}));
    EXPECT_EQ(CutLines(U"кот\r\n\r\nдом"), (Lines{U"кот", U"", U"дом"}));
    EXPECT_EQ(CutLines(U"к\rо\nт"), Lines{U"к\rо\nт"});
    EXPECT_EQ(CutLines(U" кот \r\n"), (Lines{U" кот ", U""}));
    // Joining the lines again gives the same text back.
    for (const std::u32string text : {U"кот", U"кот\r\n\r\nдом", U"к\rо\nт\r\n", U"\r\n"}) {
        EXPECT_EQ(JoinLines(CutLines(text)), text);
    }
    EXPECT_EQ(JoinLines({}), U"");
}

TEST(ReadWholeFile, ReadsBytesAndCreatesNothing) {
    const quiet::ProgramDir programDir("read");
    const std::filesystem::path& dir = programDir.Path();
    std::ofstream(dir / "words.dat", std::ios::binary) << std::string("12\0 3", 5);

    const FileBytes read = ReadWholeFile(dir / "words.dat");
    EXPECT_EQ(read.problem, ReadProblem::None);
    EXPECT_EQ(read.bytes, std::string("12\0 3", 5));
    EXPECT_EQ(ReadWholeFile(dir / "missing.dat").problem, ReadProblem::Missing);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.dat"));
    EXPECT_EQ(ReadWholeFile(dir).problem, ReadProblem::IsDirectory);
    // A pipe is refused at once rather than opened (which would wait for a writer).
    ASSERT_EQ(mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile(dir / "pipe.dat").problem, ReadProblem::Unreadable);
    EXPECT_EQ(ReadWholeFile("/dev/zero").problem, ReadProblem::Unreadable);
    // A file past the limit is refused unread (a sparse file: no time spent writing it).
    std::filesystem::resize_file(dir / "words.dat", kLargestWordFile + 1);
    EXPECT_EQ(ReadWholeFile(dir / "words.dat").problem, ReadProblem::TooLarge);
    std::filesystem::resize_file(dir / "words.dat", kLargestWordFile);
    EXPECT_EQ(ReadWholeFile(dir / "words.dat").bytes.size(), kLargestWordFile);
}

TEST(WordListCheck, LastFiveLinesNeverCount) {
    // Eleven lines: 0..5 can come up, 6..10 cannot.
    std::vector<std::u32string> lines = {U"кот", U"собака", U" картошка ",   U"ab",
                                         U"",    U"дом",    U"велосипедист", U"крокодилица",
                                         U"сад", U"лес",    U"мир"};
    ListReport report = SurveyWordList(kWordDraw, TrimmedLengths(lines));
    EXPECT_EQ(report.lines, 11u);
    EXPECT_EQ(report.drawablePerBand, (std::array<std::size_t, 3>{3, 1, 0}));
    EXPECT_EQ(JudgeWordList(kWordDraw, report).fault, ListFault::EmptyBand);
    EXPECT_EQ(JudgeWordList(kWordDraw, report).band, Band::Long);

    lines[4] = U"велосипедист";
    EXPECT_EQ(JudgeWordList(kWordDraw, SurveyWordList(kWordDraw, TrimmedLengths(lines))).fault,
              ListFault::None);
    lines.resize(5);
    EXPECT_EQ(JudgeWordList(kWordDraw, SurveyWordList(kWordDraw, TrimmedLengths(lines))).fault,
              ListFault::TooFewLines);
}

// The check has no numbers of its own: another draw's tail, bands and longest word decide.
TEST(WordListCheck, TheDrawItIsGivenDecides) {
    const WordDraw draw = {
        .undrawnLines = 2,
        .bands = {{{.least = 1, .most = 2}, {.least = 3, .most = 3}, {.least = 4, .most = 5}}},
        .longestWord = 5,
    };
    EXPECT_EQ(draw.MinimumLines(), 3u);
    EXPECT_EQ(draw.DrawableLineCount(2), 0u);
    EXPECT_EQ(draw.DrawableLineCount(7), 5u);
    // Seven lines: 0..4 can come up, 5 and 6 cannot.
    const std::vector<std::size_t> lengths = {2, 3, 4, 6, 5, 7, 1};
    const ListReport report = SurveyWordList(draw, lengths);
    EXPECT_EQ(report.drawablePerBand, (std::array<std::size_t, 3>{1, 1, 2}));
    EXPECT_EQ(report.overlongLine, std::optional<std::size_t>(3));
    EXPECT_EQ(JudgeWordList(draw, report).fault, ListFault::OverlongWord);
    EXPECT_EQ(JudgeWordList(draw, report).line, 3u);

    // Under the game's draw the same lengths leave the medium band empty: only lines 0 and
    // 1 can come up, of 2 and 3 letters.
    const ListVerdict game = JudgeWordList(kWordDraw, SurveyWordList(kWordDraw, lengths));
    EXPECT_EQ(game.fault, ListFault::EmptyBand);
    EXPECT_EQ(game.band, Band::Medium);
    EXPECT_EQ(JudgeWordList(draw, SurveyWordList(draw, {2, 3, 4, 1, 1})).fault, ListFault::None);
    EXPECT_EQ(JudgeWordList(draw, SurveyWordList(draw, {2, 3})).fault, ListFault::TooFewLines);
}

} // namespace
} // namespace kvarlin
