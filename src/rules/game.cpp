// What every handler of the game shares: ending the program, its cues, the test for a word
// that can be played, and the purse.
#include "rules/game.h"

#include <limits>

namespace kvarlin {

Game::Game(View& view, Host& host, CuePlayer& cues, RandomSource& random)
    : view_(view), host_(host), cues_(cues), random_(random) {}

void Game::EndProgram(int exitStatus) {
    if (ended_) {
        return; // a close or an Esc during a cue, then the handler's own end: the first stands
    }
    ended_ = true;
    host_.EndProgram(exitStatus);
}

void Game::Unload() {
    EndProgram(0);
}

void Game::Quit() {
    EndProgram(0);
}

void Game::Play(Cue cue, CueMode mode) {
    if (!ended_) {
        cues_.PlayCue(cue, mode);
    }
}

bool Game::NothingToPlay() {
    const std::u32string field = view_.ReadField();
    return field.empty() || field == state_.word;
}

void Game::AddBucks(std::int32_t amount) {
    // The purse has no floor; it only never wraps.
    const std::int64_t sum = static_cast<std::int64_t>(state_.bucks) + amount;
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    state_.bucks = static_cast<std::int32_t>(sum < kLeast ? kLeast : (sum > kMost ? kMost : sum));
}

} // namespace kvarlin
