// Counters on an exhausted word keep counting with every click, but never wrap: at their
// 16-bit limit they stay, and the word stays exhausted.
#include "rules/game.h"
#include "support/game_seam.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "wordlist/word_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace kvarlin {
namespace {

class CounterLimits : public ::testing::Test {
protected:
    void SetUp() override {
        programDir_.WriteWords(
            {U"собака", U"картошка", U"велосипедист", U"кот", U"дом", U"сад", U"лес", U"мир"});
        game_.Load();
        ASSERT_FALSE(view_.ended);
        game_.NewWord(); // «собака», the only short word that can come up
        ASSERT_EQ(game_.State().word, U"собака");
        view_.reply = U"кошка"; // a wrong word, and a letter that no word here holds
    }
    quiet::ProgramDir programDir_{"counter-limits"};
    quiet::QuietView view_{programDir_.Path()};
    quiet::SilentCues cues_;
    quiet::SeededRandom random_{7};
    Game game_{view_, cues_, random_};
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
    EXPECT_EQ(game_.State().movesLeft, 10);
}

} // namespace
} // namespace kvarlin
