#include "base/leading_number.h"
#include "rules/game.h"
#include "rules/rounding.h"
#include "rules/texts.h"

namespace kvarlin {

void Game::BuyLetter() {
    // The draw comes first on every click, also when there is nothing to buy.
    random_.Reseed();
    const std::int64_t draw = RoundHalfEven(random_.RandomUnit() * kBankruptcyDrawRange);
    if (NothingToPlay()) {
        return;
    }
    // kBankruptcyDraw is drawn exactly when RandomUnit * kBankruptcyDrawRange lies strictly
    // within half a unit of it (an odd draw loses both halves to its even neighbours): a
    // risk of 1 in kBankruptcyDrawRange for any purse above 0.
    if (draw == kBankruptcyDraw && state_.bucks > 0) {
        state_.bucks = 0;
        Play(Cue::Bankrupt, CueMode::Synchronous);
        view_.Message(kBankruptText);
        view_.WriteBucksLine(state_.bucks);
        return;
    }
    if (view_.Ask(LetterPriceQuestion(kLetterPrice)) == Answer::No) {
        return;
    }
    if (state_.bucks < kLetterPrice) {
        Play(Cue::NothingLeft, CueMode::Synchronous);
        view_.Message(kTooFewBucksText);
        return;
    }
    const std::u32string reply = view_.Input(kPositionPrompt, InputTitle::Game);
    // Any number of digits is safe: the reading saturates far above any word's length.
    const std::int64_t position = RoundedLeadingNumber(reply);
    if (position <= 0) {
        return;
    }
    if (position > state_.wordLen) {
        view_.Message(PositionBeyondWordText(state_.wordLen));
        return;
    }
    const auto at = static_cast<std::size_t>(position - 1);
    const char32_t letter = state_.word[at];
    Play(Cue::LetterOpens, CueMode::Synchronous);
    state_.mask[at] = letter;
    AddBucks(-kLetterPrice);
    view_.WriteField(U"");
    view_.WriteField(state_.mask);
    view_.WriteBucksLine(state_.bucks);
    CheckProgress();
}

} // namespace kvarlin
