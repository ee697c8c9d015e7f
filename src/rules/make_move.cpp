#include "rules/game.h"
#include "rules/texts.h"

#include <array>
#include <limits>

namespace kvarlin {

void Game::MakeMove() {
    if (NothingToPlay()) {
        return;
    }
    // The move is spent before the box. On an exhausted word every click lowers the count
    // by one more; it only stops at the 16-bit limit, where the word stays exhausted.
    if (state_.movesLeft > std::numeric_limits<std::int16_t>::min()) {
        --state_.movesLeft;
    }
    if (state_.movesLeft < 0) {
        Play(Cue::NothingLeft, CueMode::Synchronous);
        view_.Message(kNoMovesLeftText);
        return;
    }
    Play(Cue::MoveBegins, CueMode::Asynchronous);
    view_.WriteMovesLine(state_.movesLeft);

    std::u32string reply;
    for (;;) {
        reply = view_.Input(kLetterPrompt, InputTitle::None);
        if (reply.empty()) {
            // The move is given back; the moves line keeps the lowered count until the
            // next action writes it.
            ++state_.movesLeft;
            return;
        }
        // Tried letters are compared in lower case, but the match below is exact. Each is
        // kept in the slot of the moves left after it: the first move of a word in slot
        // kMovesPerWord - 1, the last in slot 0. The search looks at every slot but slot 0,
        // so the last move's letter (which no move of its word can follow) never counts as
        // tried, neither on its own word nor on the next one, whose draw clears every slot
        // but the first and the last. The slots from kMovesPerWord on are never written:
        // movesLeft lies in 0 to kMovesPerWord - 1 here.
        static_assert(kMovesPerWord <= std::tuple_size_v<decltype(GameState::usedLetters)>,
                      "a tried letter's slot, the moves left after its move, must exist");
        const std::u32string lower = LowerCyrillicAndLatin(reply);
        bool used = false;
        for (std::size_t slot = 1; slot < kUsedLetterSlots && !used; ++slot) {
            used = state_.usedLetters[slot] == lower;
        }
        if (!used) {
            state_.usedLetters[static_cast<std::size_t>(state_.movesLeft)] = lower;
            break;
        }
        view_.Message(kLetterTriedText);
    }

    // The free positions never count; each opened position plays its cue to the end
    // before it appears.
    std::int32_t opened = 0;
    for (std::int32_t j = 1; j <= state_.wordLen; ++j) {
        if (state_.letters[static_cast<std::size_t>(j)] != reply || j == state_.pinPos1 ||
            j == state_.pinPos2) {
            continue;
        }
        Play(Cue::LetterOpens, CueMode::Synchronous);
        state_.mask[static_cast<std::size_t>(j - 1)] = reply[0];
        view_.WriteField(U"");
        view_.WriteField(state_.mask);
        ++opened;
    }
    AddBucks(opened > 0 ? kPayPerOpenedLetter * opened : -kMissedMoveFine);
    view_.WriteBucksLine(state_.bucks);
    CheckProgress();
}

} // namespace kvarlin
