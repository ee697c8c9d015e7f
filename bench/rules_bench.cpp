// The word list and the rules, timed with the boxes answered at once.
#include "keyboard_menu/keyboard.h"
#include "keyboard_menu/keys.h"
#include "rules/game.h"
#include "rules/game_numbers.h"
#include "support/game_seam.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "wordlist/word_file.h"
#include "wordlist/word_list_load.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvarlin::bench {
namespace {

namespace fs = std::filesystem;
using quiet::QuietHost;
using quiet::QuietView;
using quiet::SeededRandom;
using quiet::SilentCues;

// The most lines the draw is built for: U = 32,772.
constexpr std::size_t kMaximalLines = 32773;

std::u32string RandomWord(std::mt19937& engine, std::size_t least, std::size_t most) {
    std::uniform_int_distribution<std::size_t> length(least, most);
    std::uniform_int_distribution<int> letter(0, 31);
    std::u32string word(length(engine), U' ');
    for (char32_t& c : word) {
        c = U'а' + static_cast<char32_t>(letter(engine));
    }
    return word;
}

// A program directory of its own with a words.dat made from `lines`; removed at the end.
class WordDir : public quiet::ProgramDir {
public:
    explicit WordDir(const std::vector<std::u32string>& lines) : ProgramDir("bench") {
        WriteWords(lines);
    }
};

// 32,773 lines of 11 to 20 letters: the largest file the game is built for.
std::vector<std::u32string> MaximalList() {
    std::mt19937 engine(1);
    std::vector<std::u32string> lines;
    for (std::size_t i = 0; i < kMaximalLines; ++i) {
        lines.push_back(RandomWord(engine, 11, 20));
    }
    return lines;
}

// 32,773 short lines with one medium and one long word among them: the longest redraws
// that a list start-up accepts.
std::vector<std::u32string> OneLongWordList() {
    std::mt19937 engine(2);
    std::vector<std::u32string> lines;
    for (std::size_t i = 0; i < kMaximalLines; ++i) {
        lines.push_back(RandomWord(engine, 3, 7));
    }
    lines[1000] = RandomWord(engine, 8, 10);
    lines[20000] = RandomWord(engine, 20, 20);
    return lines;
}

// A list of every band, as a real game would have.
std::vector<std::u32string> MixedList() {
    std::mt19937 engine(3);
    std::vector<std::u32string> lines;
    for (std::size_t i = 0; i < 3000; ++i) {
        lines.push_back(RandomWord(engine, 3, 20));
    }
    return lines;
}

void LoadMaximalList(benchmark::State& state) {
    const WordDir dir(MaximalList());
    const fs::path file = dir.Path() / "words.dat";
    std::size_t lines = 0;
    for (auto _ : state) {
        LoadedWordList loaded = LoadWordFile(file, kWordDraw);
        lines = loaded.list.lines.size();
        benchmark::DoNotOptimize(loaded.list.lines.data());
        // The game keeps its list to the end; giving it back is no part of loading.
        state.PauseTiming();
        loaded = {};
        state.ResumeTiming();
    }
    if (lines != kMaximalLines) {
        state.SkipWithError("the maximal list did not read back");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(LoadMaximalList)->Unit(benchmark::kMillisecond);

// The load's first three steps one by one, to see where the time goes.
void ReadMaximalList(benchmark::State& state) {
    const WordDir dir(MaximalList());
    for (auto _ : state) {
        const FileBytes bytes = ReadWholeFile(dir.Path() / "words.dat");
        benchmark::DoNotOptimize(bytes.bytes.data());
    }
}
BENCHMARK(ReadMaximalList)->Unit(benchmark::kMillisecond);

void DescrambleMaximalList(benchmark::State& state) {
    const WordDir dir(MaximalList());
    const FileBytes bytes = ReadWholeFile(dir.Path() / "words.dat");
    for (auto _ : state) {
        const Descrambled plain = DescrambleText(TrimBlanks(bytes.bytes));
        benchmark::DoNotOptimize(plain.text.data());
    }
}
BENCHMARK(DescrambleMaximalList)->Unit(benchmark::kMillisecond);

void CutMaximalList(benchmark::State& state) {
    const WordDir dir(MaximalList());
    const Descrambled plain =
        DescrambleText(TrimBlanks(ReadWholeFile(dir.Path() / "words.dat").bytes));
    for (auto _ : state) {
        std::vector<std::u32string> cut = CutLines(plain.text);
        benchmark::DoNotOptimize(cut.data());
        state.PauseTiming();
        cut = {};
        state.ResumeTiming();
    }
}
BENCHMARK(CutMaximalList)->Unit(benchmark::kMillisecond);

// Start-up as a whole: the load above and the game's colours, counters and lines.
void StartUpWithMaximalList(benchmark::State& state) {
    // A list must hold words of every band, so two of its lines are shorter.
    std::vector<std::u32string> lines = MaximalList();
    lines[0] = U"кот";
    lines[1] = U"карандаш";
    const WordDir dir(lines);
    QuietView view;
    QuietHost host(dir.Path());
    SilentCues cues;
    SeededRandom random;
    for (auto _ : state) {
        auto game = std::make_unique<Game>(view, host, cues, random);
        game->Load();
        if (game->Ended()) {
            state.SkipWithError("the maximal list was refused");
            break;
        }
        benchmark::DoNotOptimize(game->State().wordList.lines.data());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpWithMaximalList)->Unit(benchmark::kMillisecond);

// A game loaded from `lines`, with `solved` words solved.
struct Table {
    explicit Table(const std::vector<std::u32string>& lines, std::int16_t solved = 0)
        : dir(lines), host(dir.Path()) {
        game.Load();
        if (game.Ended()) {
            throw std::runtime_error("the list was refused");
        }
        GameSeam::StateOf(game).solvedCount = solved;
    }
    WordDir dir;
    QuietView view;
    QuietHost host;
    SilentCues cues;
    SeededRandom random;
    Game game{view, host, cues, random};
};

// The long band with one long word among 32,773 lines: about 32,767 draws per word.
void NewWordWorstCase(benchmark::State& state) {
    Table table(OneLongWordList(), 11);
    for (auto _ : state) {
        table.game.NewWord();
    }
    state.counters["draws"] = benchmark::Counter(static_cast<double>(table.random.draws),
                                                 benchmark::Counter::kAvgIterations);
    if (table.game.State().wordLen != 20) {
        state.SkipWithError("the long word was not drawn");
    }
}
BENCHMARK(NewWordWorstCase)->Unit(benchmark::kMicrosecond);

void NewWordMedium(benchmark::State& state) {
    Table table(OneLongWordList(), 5);
    for (auto _ : state) {
        table.game.NewWord();
    }
    state.counters["draws"] = benchmark::Counter(static_cast<double>(table.random.draws),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(NewWordMedium)->Unit(benchmark::kMicrosecond);

void NewWordOrdinary(benchmark::State& state) {
    Table table(MixedList());
    for (auto _ : state) {
        table.game.NewWord();
    }
}
BENCHMARK(NewWordOrdinary)->Unit(benchmark::kMicrosecond);

// A word of 20 letters in play with its mask and field as NewWord leaves them; `word`
// replaces the drawn word so that each benchmark picks its own letters.
void PutWord(Table& table, const std::u32string& word) {
    GameState& s = GameSeam::StateOf(table.game);
    s.word = word;
    s.wordLen = static_cast<std::int32_t>(word.size());
    s.letters.assign(word.size() + 1, std::u32string());
    for (std::size_t i = 1; i <= word.size(); ++i) {
        s.letters[i] = word.substr(i - 1, 1);
    }
    s.pinPos1 = 1;
    s.pinPos2 = 2;
    s.mask = std::u32string(word.size(), U'*');
    s.mask[0] = word[0];
    s.mask[1] = word[1];
}

void Rewind(Table& table, const std::u32string& mask) {
    GameState& s = GameSeam::StateOf(table.game);
    s.mask = mask;
    s.movesLeft = kMovesPerWord;
    s.sayAttempts = 0;
    s.bucks = 1000;
    for (std::size_t slot = 1; slot + 1 < kUsedLetterSlots; ++slot) {
        s.usedLetters[slot].clear();
    }
    table.view.field = mask;
}

// The timed loops below include the rewind of the state before each click: a handful
// of assignments, far below the action's own cost.
void ActionBenchmark(benchmark::State& state, const std::u32string& word,
                     const std::u32string& reply, void (Game::*action)()) {
    Table table(MixedList());
    table.game.NewWord();
    PutWord(table, word);
    const std::u32string mask = table.game.State().mask;
    table.view.reply = reply;
    for (auto _ : state) {
        Rewind(table, mask);
        (table.game.*action)();
    }
}

const std::u32string kLongWord = U"достопримечательност";     // 20 letters
const std::u32string kSameLetters = std::u32string(20, U'а'); // every position opens

void MakeMoveOpensThree(benchmark::State& state) {
    ActionBenchmark(state, kLongWord, U"т", &Game::MakeMove);
}
BENCHMARK(MakeMoveOpensThree);

void MakeMoveOpensEighteen(benchmark::State& state) {
    ActionBenchmark(state, kSameLetters, U"а", &Game::MakeMove);
}
BENCHMARK(MakeMoveOpensEighteen);

void MakeMoveOpensNothing(benchmark::State& state) {
    ActionBenchmark(state, kLongWord, U"ы", &Game::MakeMove);
}
BENCHMARK(MakeMoveOpensNothing);

// A right word: the progress check counts it, through every rank and the new game.
void SayWordRight(benchmark::State& state) {
    ActionBenchmark(state, kLongWord, kLongWord, &Game::SayWord);
}
BENCHMARK(SayWordRight);

void SayWordWrong(benchmark::State& state) {
    ActionBenchmark(state, kLongWord, U"неслово", &Game::SayWord);
}
BENCHMARK(SayWordWrong);

void BuyLetter(benchmark::State& state) {
    ActionBenchmark(state, kLongWord, U"20", &Game::BuyLetter);
}
BENCHMARK(BuyLetter);

void CheckProgressUnsolved(benchmark::State& state) {
    ActionBenchmark(state, kLongWord, U"", &Game::CheckProgress);
}
BENCHMARK(CheckProgressUnsolved);

void StartNewGame(benchmark::State& state) {
    ActionBenchmark(state, kLongWord, U"", &Game::StartNewGame);
}
BENCHMARK(StartNewGame);

void WindowKeyF3(benchmark::State& state) {
    Table table(MixedList());
    table.game.NewWord();
    for (auto _ : state) {
        WindowKeyDown(table.game, table.view, kKeyF3);
    }
}
BENCHMARK(WindowKeyF3);

} // namespace
} // namespace kvarlin::bench

BENCHMARK_MAIN();
