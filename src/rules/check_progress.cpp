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
    const auto rankUp = [this](std::int16_t nextCounter, const char32_t* message,
                               const char32_t* rank) {
        state_.rankCounter = nextCounter;
        cues_.PlayCue("fanfar.wav", CueMode::Synchronous);
        view_.Message(message);
        state_.rank = rank;
    };
    switch (state_.rankCounter) {
    case 5:
        rankUp(6, U"Поздравляю! Вы мастер!", U"мастер");
        break;
    case 12:
        rankUp(13, U"Поздравляю! Вы знаток!", U"знаток");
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
