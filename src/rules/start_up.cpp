#include "base/utf8.h"
#include "rules/game.h"
#include "rules/look.h"
#include "rules/texts.h"
#include "wordlist/word_list_load.h"

#include <utility>

namespace kvarlin {
namespace {

constexpr char32_t kWordFileName[] = U"words.dat";

} // namespace

void Game::Load() {
    if (!host_.ClaimOnlyCopy()) {
        EndProgram(0);
        return;
    }
    for (const StartColour& start : kStartColours) {
        view_.SetColour(start.element, start.part, start.colour.red, start.colour.green,
                        start.colour.blue);
    }
    view_.SetFieldFont(kFieldFontPoints, kFieldFontBold);
    HideWordAndResetCounters();
    LoadWordList();
}

// No word: the field and the move button hidden and disabled; the counters back at what
// a game starts with, and the three status lines that show them.
void Game::HideWordAndResetCounters() {
    view_.EnableField(false);
    view_.ShowField(false);
    view_.ShowMoveButton(false);
    view_.EnableMoveButton(false);
    state_.movesLeft = kMovesPerWord;
    state_.sayAttempts = 0;
    state_.solvedCount = 0;
    state_.rankCounter = 0;
    state_.rank = kStartingRank;
    state_.bucks = kStartingBucks;
    view_.WriteBucksLine(state_.bucks);
    view_.WriteMovesLine(state_.movesLeft);
    view_.WriteRankLine(state_.rank);
}

// A missing or broken list would end the game at the first draw (or never let a draw
// end), so start-up says what is wrong with it and ends instead; it creates no file.
void Game::LoadWordList() {
    LoadedWordList loaded = LoadWordFile(host_.ProgramDirectory() / kWordFileName, kWordDraw);
    if (loaded.problem == LoadProblem::None) {
        state_.wordList = std::move(loaded.list);
        return;
    }
    const WordListProblemBox box = WordListProblemBoxTexts(
        loaded, kWordFileName, FromUtf8Readably(host_.ProgramDirectory().string()));
    view_.MessageWithHelp(box.problem, box.whole);
    EndProgram(1);
}

void Game::StartNewGame() {
    HideWordAndResetCounters();
}

} // namespace kvarlin
