#include "rules/game.h"
#include "rules/rank_ladder.h"
#include "rules/texts.h"

namespace kvarlin {

void Game::CheckProgress() {
    if (view_.ReadField() == state_.word) {
        ++state_.rankCounter;
        ++state_.solvedCount;
        // On a step of the ladder the rank message takes the place of the word message.
        if (!RankStepAt(state_.rankCounter)) {
            Play(Cue::WordSolved, CueMode::Synchronous);
            view_.Message(kWordSolvedText);
        }
    }
    if (const std::optional<RankStep> step = RankStepAt(state_.rankCounter)) {
        state_.rankCounter = step->movedTo;
        Play(Cue::NewRank, CueMode::Synchronous);
        view_.Message(step->message);
        if (step->top) {
            if (view_.Ask(kNewGameQuestion) == Answer::No) {
                EndProgram(0);
                return;
            }
            StartNewGame();
        } else {
            state_.rank = step->rank;
        }
    }
    view_.WriteRankLine(state_.rank);
}

} // namespace kvarlin
