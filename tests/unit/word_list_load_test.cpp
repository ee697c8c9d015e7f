// The one load of a word file: from bytes or a path to the lines and their trimmed
// lengths, or the one problem that stops it.
#include "rules/game_numbers.h"
#include "support/program_dir.h"
#include "wordlist/word_list_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvarlin {
namespace {

using Lines = std::vector<std::u32string>;
using Lengths = std::vector<std::size_t>;

// Nine lines: 0 to 3 can come up and hold one word of each band.
const Lines kServing = {U"кот", U"  картошка ", U"велосипедист", U"ёж", U"дом",
                        U"сад", U"лес",         U"мир",          U"сок"};
// Counted without the blanks around a word: «  картошка » is 8, though the line itself holds 11
// characters.
const Lengths kServingLengths = {3, 8, 12, 2, 3, 3, 3, 3, 3};

// The lines are joined first because the key letters run on across line ends. Each character must
// exist in Windows-1251, or ScrambleText returns an empty optional and there is nothing to
// dereference.
std::string Scrambled(const Lines& lines) {
    return *ScrambleText(JoinLines(lines));
}

TEST(WordListLoad, BytesGiveTheLinesAndTheirTrimmedLengthsOrOneProblem) {
    struct Case {
        const char* what;
        std::string bytes;
        LoadProblem problem;
        Lines lines;
        Lengths lengths;
    };
    // The two blanks in front would shift every three-digit group if they counted, so the padded
    // list must give the same lines as the bare one. Empty bytes give no lines at all, not one
    // empty line.
    const Case cases[] = {
        {"a list that serves", Scrambled(kServing), LoadProblem::None, kServing, kServingLengths},
        {"blanks around the file", "  " + Scrambled(kServing) + "   ", LoadProblem::None, kServing,
         kServingLengths},
        // «а» is 139 with the first key letter; 999 ^ 118 (the second) is 913.
        {"a bad second group", "139999", LoadProblem::BadGroup, {}, {}},
        // Too few lines: the lines are still given, for a tool to show.
        {"five lines",
         Scrambled({U"кот", U" дом", U"сад", U"лес", U"мир"}),
         LoadProblem::CannotServe,
         {U"кот", U" дом", U"сад", U"лес", U"мир"},
         {3, 3, 3, 3, 3}},
        {"nothing at all", "", LoadProblem::CannotServe, {}, {}},
    };
    for (const Case& c : cases) {
        const LoadedWordList loaded = LoadWordBytes(c.bytes, kWordDraw);
        EXPECT_EQ(loaded.problem, c.problem) << c.what;
        EXPECT_EQ(loaded.list.lines, c.lines) << c.what;
        EXPECT_EQ(loaded.list.lengths, c.lengths) << c.what;
        // Holds for the bad group too: no lines come out of it, so the report counts 0.
        EXPECT_EQ(loaded.report.lines, c.lines.size()) << c.what;
        // Bytes handed over directly involve no file, so the read problem stays None even when the
        // load fails.
        EXPECT_EQ(loaded.read, ReadProblem::None) << c.what;
    }

    // Groups count from 0 but bytes from 1, so the second group of three digits is group 1 and
    // starts at byte 4.
    const LoadedWordList bad = LoadWordBytes("139999", kWordDraw);
    EXPECT_EQ(bad.badGroup.group, 1u);
    EXPECT_EQ(bad.badGroup.firstByte, 4u);
    EXPECT_EQ(bad.badGroup.code, 913);
    EXPECT_EQ(LoadWordBytes("", kWordDraw).verdict.fault, ListFault::TooFewLines);
    const LoadedWordList noLong =
        LoadWordBytes(Scrambled({U"кот", U"картошка", U"кот", U"ёж", U"дом", U"велосипедист",
                                 U"лес", U"мир", U"сок"}),
                      kWordDraw);
    EXPECT_EQ(noLong.problem, LoadProblem::CannotServe);
    EXPECT_EQ(noLong.verdict.fault, ListFault::EmptyBand);
    EXPECT_EQ(noLong.verdict.band, Band::Long);
}

TEST(WordListLoad, AFileIsReadOnceAndItsProblemKept) {
    const quiet::ProgramDir programDir("load");
    programDir.WriteWords(kServing);
    const LoadedWordList loaded = LoadWordFile(programDir.Path() / "words.dat", kWordDraw);
    EXPECT_EQ(loaded.problem, LoadProblem::None);
    EXPECT_EQ(loaded.list.lines, kServing);
    EXPECT_EQ(loaded.list.lengths, kServingLengths);
    EXPECT_EQ(loaded.report.drawablePerBand, (std::array<std::size_t, 3>{1, 1, 1}));

    struct Case {
        std::filesystem::path path;
        ReadProblem read;
    };
    // The device never ends, so it has to be refused without reading it through.
    const Case unread[] = {
        {programDir.Path() / "missing.dat", ReadProblem::Missing},
        {programDir.Path(), ReadProblem::IsDirectory},
        {"/dev/zero", ReadProblem::Unreadable},
    };
    for (const Case& c : unread) {
        const LoadedWordList none = LoadWordFile(c.path, kWordDraw);
        // The problem says only that no bytes were obtained; the reason is in the read field, and
        // both vectors stay empty.
        EXPECT_EQ(none.problem, LoadProblem::Unread) << c.path;
        EXPECT_EQ(none.read, c.read) << c.path;
        EXPECT_TRUE(none.list.lines.empty()) << c.path;
        EXPECT_TRUE(none.list.lengths.empty()) << c.path;
    }
}

} // namespace
} // namespace kvarlin
