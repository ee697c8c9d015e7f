#include "rules/game.h"
#include "rules/texts.h"

#include <limits>

namespace kvarlin {

void Game::SayWord() {
    if (NothingToPlay()) {
        return;
    }
    // A few tries per word. Spent tries keep counting up to the 16-bit limit and stay spent.
    if (state_.sayAttempts < std::numeric_limits<std::int16_t>::max()) {
        ++state_.sayAttempts;
    }
    if (state_.sayAttempts > kSayAttemptsPerWord) {
        Play(Cue::NothingLeft, CueMode::Synchronous);
        view_.Message(kNoTriesLeftText);
        return;
    }
    const std::u32string reply = view_.Input(kWordPrompt, InputTitle::Game);
    if (reply.empty()) {
        --state_.sayAttempts; // a cancelled box gives the try back
        return;
    }
    // Exact: a different case or a blank around the word makes it wrong.
    if (reply == state_.word) {
        AddBucks(kSaidWordPay);
        view_.WriteField(state_.word);
    } else {
        Play(Cue::WrongWord, CueMode::Synchronous);
        view_.Message(kWrongWordText);
        AddBucks(-kWrongWordFine);
    }
    view_.WriteBucksLine(state_.bucks);
    CheckProgress();
}

} // namespace kvarlin
