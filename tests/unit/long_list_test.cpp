// A word list longer than 32,773 lines, where line numbers leave the 16-bit range, must
// still draw every line that can come up, without leaving the list.
#include "rules/game.h"
#include "support/game_seam.h"
#include "support/listed_random.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvarlin {
namespace {

TEST(LongWordList, TheDrawReachesLinesBeyondTheSixteenBitRange) {
    // 40,000 lines: U = 39,999, so the draw can reach line 39,994 and no further.
    std::vector<std::u32string> lines(40000, U"кот");
    lines[1] = U"картошка";
    lines[39994] = U"велосипедист";
    lines[39995] = U"крокодильчик"; // among the last five: never drawn
    const quiet::ProgramDir programDir("long-list");
    programDir.WriteWords(lines);

    quiet::QuietView view;
    quiet::QuietHost host(programDir.Path());
    quiet::SilentCues cues;
    // 0.99999 * 39994 = 39993.6 rounds to line 39994; the free positions are
    // RoundHalfEven(0 * 11 + 1) = 1 and RoundHalfEven(0.5 * 11 + 1) = RoundHalfEven(6.5) = 6.
    quiet::ListedRandom random({0.99999, 0.0, 0.5});
    Game game(view, host, cues, random);
    game.Load();
    ASSERT_FALSE(game.Ended());
    ASSERT_EQ(game.State().wordList.lines.size(), 40000u);
    GameSeam::StateOf(game).solvedCount = 11; // the long band
    game.NewWord();
    EXPECT_EQ(game.State().word, U"велосипедист");
    EXPECT_EQ(game.State().pinPos1, 1);
    EXPECT_EQ(game.State().pinPos2, 6);
    EXPECT_EQ(view.field, U"в****и******");
    EXPECT_EQ(view.lastMessage, U"В слове 12 букв");
}

} // namespace
} // namespace kvarlin
