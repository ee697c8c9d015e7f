#pragma once

#include "rules/cue_player.h"
#include "rules/game_state.h"
#include "rules/host.h"
#include "rules/random_source.h"
#include "rules/view.h"

namespace kvarlin {

// The game's rules: GameState and the handlers that change it. It speaks to the world only
// through the view, the host, the cue player and the random source, so it runs without a
// window. It alone knows whether the program has ended.
class Game {
public:
    Game(View& view, Host& host, CuePlayer& cues, RandomSource& random);

    // Start-up, before the window is first shown: one copy only, colours and font, the
    // counters and status lines of a new game, then the word list. A list that cannot
    // serve ends the program with a message.
    void Load();
    // Back to the beginning after the top rank; the word list is not read again.
    void StartNewGame();
    // The window is closed.
    void Unload();
    // Esc: the program ends, as when the window is closed.
    void Quit();

    void NewWord();   // the button "новое слово"
    void MakeMove();  // the button "ход"
    void SayWord();   // the button "скажу слово"
    void BuyLetter(); // the button "куплю букву"
    // The last step of every move, said word and bought letter that was played.
    void CheckProgress();

    const GameState& State() const { return state_; }
    // True once the program has ended: after Esc, a closed window, No to «Новая игра?», or a
    // start-up that refused to go on. No handler then changes anything any more.
    bool Ended() const { return ended_; }

private:
    friend struct GameSeam; // the tests' way into the state

    void EndProgram(int exitStatus);
    void HideWordAndResetCounters();
    void LoadWordList();
    // The number of a line drawn at random; its word is taken only once the draw fits the
    // band, so that the band redraws test lengths alone.
    std::size_t DrawLineNumber();
    void TakeWord(std::size_t line);
    // True when the word field is empty (no word yet) or shows the whole word: the
    // actions then stop at once, silently.
    bool NothingToPlay();
    void AddBucks(std::int32_t amount);
    // Plays a cue, unless the program has ended: an ended game plays nothing more.
    void Play(Cue cue, CueMode mode);

    GameState state_;
    View& view_;
    Host& host_;
    CuePlayer& cues_;
    RandomSource& random_;
    bool ended_ = false;
};

} // namespace kvarlin
