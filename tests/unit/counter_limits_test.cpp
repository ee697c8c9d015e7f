// Counters on an exhausted word keep counting with every click, but never wrap: at their
// 16-bit limit they stay, and the word stays exhausted. The purse stops at its 32-bit
// limits; the slots of tried letters hold what a word's moves need and no more.
#include "rules/game.h"
#include "rules/game_numbers.h"
#include "support/game_seam.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"

#include <gtest/gtest.h>

#include <limits>

namespace kvarlin {
namespace {

class CounterLimits : public ::testing::Test {
protected:
    void SetUp() override {
        programDir_.WriteWords(
            {U"собака", U"картошка", U"велосипедист", U"кот", U"дом", U"сад", U"лес", U"мир"});
        game_.Load();
        ASSERT_FALSE(game_.Ended());
        game_.NewWord(); // «собака», the only short word that can come up
        ASSERT_EQ(game_.State().word, U"собака");
        view_.reply = U"кошка"; // a wrong word, and a letter that no word here holds
    }
    quiet::ProgramDir programDir_{"counter-limits"};
    quiet::QuietView view_;
    quiet::QuietHost host_{programDir_.Path()};
    quiet::SilentCues cues_;
    quiet::SeededRandom random_{7};
    Game game_{view_, host_, cues_, random_};
};

TEST_F(CounterLimits, SayAttemptsStopAtTheirLimitAndTheTriesStaySpent) {
    GameSeam::StateOf(game_).sayAttempts = std::numeric_limits<std::int16_t>::max() - 1;
    const std::int32_t bucks = game_.State().bucks;
    for (int click = 0; click < 3; ++click) {
        game_.SayWord();
        EXPECT_EQ(game_.State().sayAttempts, std::numeric_limits<std::int16_t>::max());
        EXPECT_EQ(view_.lastMessage, U"Вы исчерпали количество попыток.");
    }
    EXPECT_EQ(game_.State().bucks, bucks); // no reply was asked for, nothing was charged
}

TEST_F(CounterLimits, MovesLeftStopsAtItsLimitAndTheWordStaysExhausted) {
    GameSeam::StateOf(game_).movesLeft = std::numeric_limits<std::int16_t>::min() + 1;
    const std::int32_t bucks = game_.State().bucks;
    for (int click = 0; click < 3; ++click) {
        game_.MakeMove();
        EXPECT_EQ(game_.State().movesLeft, std::numeric_limits<std::int16_t>::min());
        EXPECT_EQ(view_.lastMessage, U"Вы исчерпали количество ходов.");
    }
    EXPECT_EQ(game_.State().bucks, bucks);
    game_.NewWord(); // a new word gives the moves back
    EXPECT_EQ(game_.State().movesLeft, kMovesPerWord);
}

TEST_F(CounterLimits, ThePurseStopsAtItsLimitsInsteadOfWrapping) {
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* action;
        std::int32_t before;
        std::u32string reply;
        void (Game::*click)();
        std::int32_t after;
    };
    // Each purse lies closer to the limit than the action's amount.
    const Case cases[] = {
        {"giving up the word", kLeast + kGiveUpFine - 1, U"", &Game::NewWord, kLeast},
        {"a wrong word", kLeast + kWrongWordFine - 1, U"кошка", &Game::SayWord, kLeast},
        {"a right word", kMost - kSaidWordPay + 1, U"собака", &Game::SayWord, kMost},
    };
    for (const Case& c : cases) {
        game_.NewWord(); // a fresh «собака» in play
        GameSeam::StateOf(game_).bucks = c.before;
        view_.reply = c.reply;
        (game_.*c.click)();
        EXPECT_EQ(game_.State().bucks, c.after) << c.action;
    }
}

TEST_F(CounterLimits, TheTenthTriedLetterCountsOnItsWordOnly) {
    // Ten letters that «собака» lacks: each move opens nothing.
    const std::u32string tried[] = {U"в", U"г", U"д", U"е", U"ж", U"з", U"и", U"й", U"л", U"м"};
    view_.replies = {tried[0], U"В", U""}; // the first letter again, as a capital: refused
    game_.MakeMove();
    game_.MakeMove();
    EXPECT_EQ(view_.lastMessage, U"эта буква уже использована!");
    EXPECT_EQ(game_.State().movesLeft, 9);
    for (std::size_t move = 1; move < 10; ++move) {
        view_.replies = {tried[move]};
        game_.MakeMove();
    }
    ASSERT_EQ(game_.State().movesLeft, 0);
    EXPECT_EQ(game_.State().usedLetters[9], U"в");
    EXPECT_EQ(game_.State().usedLetters[0], U"м");

    // The next word forgets the tried letters, the tenth one included.
    game_.NewWord();
    view_.lastMessage.clear();
    view_.replies = {U"м", U""};
    game_.MakeMove();
    EXPECT_EQ(view_.lastMessage, U"");
    EXPECT_EQ(game_.State().movesLeft, 9);
    EXPECT_EQ(game_.State().usedLetters[9], U"м");
}

} // namespace
} // namespace kvarlin
