// Bytes as the content of words.dat, through the load that start-up uses (blanks trimmed,
// descrambled, cut into lines, surveyed and judged), each step's result held to what it
// promises; then the same bytes as a real file under Game::Load, and a word drawn in every
// band from a list that start-up accepted.
#include "rules/game.h"
#include "rules/game_numbers.h"
#include "support/game_seam.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "wordlist/word_list_load.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kvarlin;
using quiet::QuietView;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "word_list_fuzzer: %s\n", what);
    std::abort();
}

void Require(bool condition, const char* what) {
    if (!condition) {
        Fail(what);
    }
}

// One program directory for the whole run, removed at its end.
const std::filesystem::path& ProgramDir() {
    static const quiet::ProgramDir dir("fuzz");
    return dir.Path();
}

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::size_t CountPairs(std::u32string_view text) {
    std::size_t pairs = 0;
    for (std::size_t at = text.find(U"\r\n"); at != text.npos; at = text.find(U"\r\n", at + 2)) {
        ++pairs;
    }
    return pairs;
}

// What the descrambler promises about any text it turns into plain text.
void CheckPlain(std::string_view scrambled, const std::u32string& plain) {
    Require(plain.size() <= (scrambled.size() + 2) / 3, "more characters than groups");
    Require(plain.empty() || plain.back() != U' ', "a blank left at the end");
    const std::optional<std::string> again = ScrambleText(plain);
    Require(again.has_value(), "a descrambled character has no Windows-1251 code");
    const Descrambled back = DescrambleText(*again);
    Require(!back.bad && back.text == plain, "scrambling the plain text does not read back");
    // A clean file of three-digit groups is exactly what the writer would make of it,
    // up to the groups of the blanks removed at the end.
    if (scrambled.size() % 3 == 0 && AllDigits(scrambled)) {
        Require(*again == scrambled.substr(0, again->size()), "a clean file does not re-scramble");
    }
}

void CheckLines(const std::u32string& plain, const WordList& list) {
    const std::vector<std::u32string>& lines = list.lines;
    Require(list.lengths.size() == lines.size(), "not one length a line");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Require(list.lengths[i] == TrimBlanks(lines[i]).size(), "a length that is not trimmed");
    }
    if (plain.empty()) {
        Require(lines.empty(), "the empty text gave lines");
        return;
    }
    Require(lines.size() == CountPairs(plain) + 1, "not one line more than CR LF pairs");
    for (const std::u32string& line : lines) {
        Require(line.find(U"\r\n") == std::u32string::npos, "a line holds a CR LF pair");
    }
    Require(JoinLines(lines) == plain, "the lines joined again differ from the text");
}

void CheckVerdict(const std::vector<std::u32string>& lines, const ListReport& report,
                  const ListVerdict& verdict) {
    Require(report.lines == lines.size(), "the survey miscounts the lines");
    const std::size_t drawable = kWordDraw.DrawableLineCount(lines.size());
    for (const Band band : kBands) {
        Require(report.drawablePerBand[static_cast<std::size_t>(band)] <= drawable,
                "more words in a band than drawable lines");
    }
    if (verdict.fault == ListFault::None) {
        Require(lines.size() >= kWordDraw.MinimumLines(), "a list under 6 lines accepted");
    }
    if (lines.size() < kWordDraw.MinimumLines()) {
        Require(verdict.fault == ListFault::TooFewLines, "a short list not refused");
    }
    if (verdict.fault == ListFault::OverlongWord) {
        Require(verdict.line < drawable &&
                    TrimBlanks(lines[verdict.line]).size() > kWordDraw.longestWord,
                "an overlong line that is not");
    }
}

// A list that start-up accepted must let a draw end in every band with a word of the
// band, or end early on a line under 3 letters as the rules allow.
void DrawInEveryBand(Game& game, QuietView& view) {
    for (const std::int16_t solved : {std::int16_t{0}, std::int16_t{5}, std::int16_t{11}}) {
        GameSeam::StateOf(game).solvedCount = solved;
        game.NewWord();
        const GameState& state = game.State();
        Require(state.wordLen == static_cast<std::int32_t>(state.word.size()), "wordLen is off");
        Require(view.IsFieldVisible(), "the field is hidden after a draw");
        if (view.ReadField().empty()) {
            Require(state.wordLen < 3, "an empty field after a full draw");
            continue;
        }
        const Band band = solved == 0 ? Band::Short : (solved == 5 ? Band::Medium : Band::Long);
        Require(kWordDraw.Fits(band, state.word.size()), "a word out of its band");
        Require(state.mask.size() == state.word.size(), "the mask's length differs");
        Require(view.ReadField() == state.mask, "the field does not show the mask");
        Require(state.pinPos1 != state.pinPos2 && state.pinPos1 >= 1 && state.pinPos2 >= 1 &&
                    state.pinPos1 <= state.wordLen && state.pinPos2 <= state.wordLen,
                "free positions out of place");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string_view trimmed = TrimBlanks(bytes);
    const LoadedWordList loaded = LoadWordBytes(bytes, kWordDraw);
    Require(loaded.problem != LoadProblem::Unread, "bytes in memory found unreadable");
    if (loaded.problem == LoadProblem::BadGroup) {
        const BadGroup& bad = loaded.badGroup;
        Require(loaded.list.lines.empty(), "lines kept beside a bad group");
        Require(bad.firstByte == 3 * bad.group + 1 && bad.firstByte <= trimmed.size(),
                "a bad group out of place");
        Require(bad.code < 0 || bad.code > 255, "a good code called bad");
    } else {
        // The descrambler alone, as the oracle of what the lines must join to.
        const Descrambled plain = DescrambleText(trimmed);
        Require(!plain.bad, "a bad group the load did not see");
        CheckPlain(trimmed, plain.text);
        CheckLines(plain.text, loaded.list);
        CheckVerdict(loaded.list.lines, loaded.report, loaded.verdict);
        Require((loaded.problem == LoadProblem::CannotServe) ==
                    (loaded.verdict.fault != ListFault::None),
                "the load's problem differs from its verdict");
    }

    {
        std::ofstream out(ProgramDir() / "words.dat", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Fail("cannot write the temporary words.dat");
        }
    }
    quiet::QuietView view;
    quiet::QuietHost host(ProgramDir());
    quiet::SilentCues cues;
    std::uint64_t seed = 1469598103934665603ULL;
    for (const char c : bytes) {
        seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    quiet::SeededRandom random(seed);
    Game game(view, host, cues, random);
    game.Load();
    const bool accepted = loaded.problem == LoadProblem::None;
    Require(game.Ended() == !accepted, "Load's verdict differs from the checks'");
    if (!accepted) {
        Require(host.exitStatus == 1 && view.messages == 1, "a refused list without a box");
        return 0;
    }
    Require(game.State().wordList == loaded.list, "Load stored another list");
    DrawInEveryBand(game, view);
    return 0;
}
