#include "rules/game.h"
#include "rules/rounding.h"
#include "rules/texts.h"
#include "wordlist/word_file.h"
#include "wordlist/word_list_check.h"

namespace kvarlin {

namespace {

Band BandFor(std::int16_t solvedCount) {
    if (solvedCount < kMediumFromSolved) {
        return Band::Short;
    }
    return solvedCount < kLongFromSolved ? Band::Medium : Band::Long;
}

Flag AsFlag(bool value) {
    return value ? kTrue : kFalse;
}

} // namespace

// The factor is U - kWordDraw.undrawnLines, not U: the last lines never come up, and the
// first and the last drawable line half as often as the others. Start-up has made sure the
// list has kWordDraw.MinimumLines(); the line number is kept wider than 16 bits, so that a
// list of more lines than a 16-bit number counts still draws every drawable line.
std::size_t Game::DrawLineNumber() {
    const auto upper = static_cast<double>(state_.wordList.lines.size() - 1);
    const auto undrawn = static_cast<double>(kWordDraw.undrawnLines);
    return static_cast<std::size_t>(RoundHalfEven(random_.RandomUnit() * (upper - undrawn)));
}

void Game::TakeWord(std::size_t line) {
    state_.word = TrimBlanks(state_.wordList.lines[line]);
    state_.wordLen = static_cast<std::int32_t>(state_.word.size());
}

void Game::NewWord() {
    // Giving up a word in play costs the fine, also with no moves left; there is no fine
    // while the field is hidden (a new game) or shows the whole word (a solved word).
    if (view_.IsFieldVisible() && view_.ReadField() != state_.word) {
        AddBucks(-kGiveUpFine);
        view_.WriteBucksLine(state_.bucks);
    }
    random_.Reseed();
    view_.EnableField(true);
    view_.ShowField(true);
    view_.ShowMoveButton(true);
    view_.EnableMoveButton(true);
    view_.WriteField(U"");
    state_.sayAttempts = 0;

    const Band band = BandFor(state_.solvedCount);
    state_.bandShort = AsFlag(band == Band::Short);
    state_.bandMedium = AsFlag(band == Band::Medium);
    state_.bandLong = AsFlag(band == Band::Long);

    // A line shorter than the short band's words ends the action with an empty field, on
    // the first draw in every band and on a redraw in the short band; the other bands draw
    // again.
    const std::size_t shortest = kWordDraw.LengthsOf(Band::Short).least;
    std::size_t line = DrawLineNumber();
    if (state_.wordList.lengths[line] < shortest) {
        TakeWord(line);
        return;
    }
    while (!kWordDraw.Fits(band, state_.wordList.lengths[line])) {
        line = DrawLineNumber();
        if (band == Band::Short && state_.wordList.lengths[line] < shortest) {
            TakeWord(line);
            return;
        }
    }
    TakeWord(line);

    // Each free position lies in 1..wordLen; the first and last come up half as often.
    const auto freePosition = [this] {
        const double spread = static_cast<double>(state_.wordLen - 1);
        return static_cast<std::int16_t>(RoundHalfEven(random_.RandomUnit() * spread + 1));
    };
    state_.pinPos1 = freePosition();
    do {
        state_.pinPos2 = freePosition();
    } while (state_.pinPos2 == state_.pinPos1);

    const auto length = static_cast<std::size_t>(state_.wordLen);
    state_.letters.assign(length + 1, std::u32string());
    for (std::size_t i = 1; i <= length; ++i) {
        state_.letters[i] = state_.word.substr(i - 1, 1);
    }
    const auto at1 = static_cast<std::size_t>(state_.pinPos1 - 1);
    const auto at2 = static_cast<std::size_t>(state_.pinPos2 - 1);
    state_.pinLetter1 = state_.word.substr(at1, 1);
    state_.pinLetter2 = state_.word.substr(at2, 1);

    // The letters tried on the last word are cleared from every slot but the first and the
    // last: slot 0, the last move's, is never searched (see MakeMove), and the last slot is
    // never written.
    for (std::size_t slot = 1; slot + 1 < kUsedLetterSlots; ++slot) {
        state_.usedLetters[slot].clear();
    }
    // The mask is made here, a row of asterisks with the two free letters in place, and
    // the field, empty since the start of the action, is written once: a long word costs
    // one write of the window's field, not one per letter.
    state_.mask.assign(length, U'*');
    state_.mask[at1] = state_.pinLetter1[0];
    state_.mask[at2] = state_.pinLetter2[0];
    view_.WriteField(state_.mask);

    Play(Cue::NewWord, CueMode::Asynchronous);
    state_.movesLeft = kMovesPerWord;
    view_.WriteMovesLine(state_.movesLeft);
    view_.Message(WordLengthText(state_.wordLen));
}

} // namespace kvarlin
