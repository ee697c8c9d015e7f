#include "rules/game.h"

namespace kvarlin {

void Game::CheckProgress() {
    if (view_.ReadField() == state_.word) {
        ++state_.rankCounter;
        ++state_.solvedCount;
        // On the rank thresholds the rank message takes the place of the word message.
        if (state_.rankCounter != 5 && state_.rankCounter != 12 && state_.rankCounter != 20) {
            cues_.PlayCue("word.wav", CueMode::Synchronous);
            view_.Message(U"Поздравляю! вы угадали!");
        }
    }
    // rankCounter steps over 6 and 13, so that "мастер" comes with the 5th solved word
    // and "знаток" with the 11th; the 18th reaches 20, the top rank.
    switch (state_.rankCounter) {
    case 5:
        state_.rankCounter = 6;
        cues_.PlayCue("fanfar.wav", CueMode::Synchronous);
        view_.Message(U"Поздравляю! Вы мастер!");
        state_.rank = U"мастер";
        break;
    case 12:
        state_.rankCounter = 13;
        cues_.PlayCue("fanfar.wav", CueMode::Synchronous);
        view_.Message(U"Поздравляю! Вы знаток!");
        state_.rank = U"знаток";
        break;
    case 20:
        cues_.PlayCue("fanfar.wav", CueMode::Synchronous);
        view_.Message(U"Поздравляю! Вы стали кварлином слов!");
        if (view_.Ask(U"Новая игра?") == Answer::No) {
            EndProgram(0);
            return;
        }
        StartNewGame();
        break;
    default:
        break;
    }
    view_.WriteRankLine(state_.rank);
}

} // namespace kvarlin
