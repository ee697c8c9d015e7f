// The game alone knows whether the program has ended, whichever way it ends, and asks the
// program around it for the end once, with the status of the first end.
#include "keyboard_menu/keyboard.h"
#include "keyboard_menu/keys.h"
#include "rules/game.h"
#include "support/game_seam.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "support/recording_cues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kvarlin {
namespace {

struct World {
    explicit World(const std::filesystem::path& programDir) : host(programDir) {}
    quiet::QuietView view;
    quiet::QuietHost host;
    quiet::SilentCues cues;
    quiet::SeededRandom random{3};
    Game game{view, host, cues, random};
};

struct Case {
    std::string name;
    bool wordsDat;    // words.dat lies in the program directory
    bool anotherCopy; // a copy of the same user already runs
    // What happens once start-up has gone through (it is not run when start-up refuses).
    std::function<void(World&)> play;
    int exitStatus;
};

TEST(EndOfProgram, EveryWayOfEndingEndsTheGameOnce) {
    const Case cases[] = {
        {"Esc in the middle of a word", true, false,
         [](World& w) {
             w.game.NewWord();
             WindowKeyDown(w.game, w.view, kKeyEsc);
         },
         0},
        {"No to «Новая игра?»", true, false,
         [](World& w) {
             w.game.NewWord();
             // One word before the top step, and this word solved.
             GameSeam::StateOf(w.game).rankCounter = 19;
             w.view.field = w.game.State().word;
             w.view.answer = Answer::No;
             w.game.CheckProgress();
         },
         0},
        {"the window closed", true, false, [](World& w) { w.game.Unload(); }, 0},
        {"start-up without words.dat", false, false, nullptr, 1},
        {"start-up beside another copy", true, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const quiet::ProgramDir programDir("end-of-program");
        if (c.wordsDat) {
            programDir.WriteWords(
                {U"кот", U"картошка", U"велосипедист", U"дом", U"сад", U"лес", U"мир", U"сон"});
        }
        World w(programDir.Path());
        w.host.anotherCopy = c.anotherCopy;
        w.game.Load();
        if (c.play) {
            ASSERT_FALSE(w.game.Ended());
            EXPECT_EQ(w.host.ends, 0);
            c.play(w);
        }
        EXPECT_TRUE(w.game.Ended());
        EXPECT_EQ(w.host.ends, 1);
        EXPECT_EQ(w.host.exitStatus, c.exitStatus);
        // A later end (a close after Esc) leaves the first one as it was.
        w.game.Unload();
        EXPECT_EQ(w.host.ends, 1);
        EXPECT_EQ(w.host.exitStatus, c.exitStatus);
    }
}

// A game that ends while a handler runs (a close during a move's cue) plays nothing more:
// the move that would open the last letter of «кот» and solve it plays neither the letter's
// cue nor the solved word's.
TEST(EndOfProgram, AGameThatHasEndedPlaysNoFurtherCue) {
    const quiet::ProgramDir programDir("ended-plays-nothing");
    programDir.WriteWords(
        {U"кот", U"картошка", U"велосипедист", U"дом", U"сад", U"лес", U"мир", U"сон"});
    quiet::QuietView view;
    quiet::QuietHost host(programDir.Path());
    quiet::RecordingCues cues;
    quiet::SeededRandom random{3};
    Game game{view, host, cues, random};
    game.Load();
    ASSERT_FALSE(game.Ended());
    game.NewWord(); // the only short word that can be drawn
    ASSERT_EQ(game.State().word, U"кот");
    const std::size_t hidden = view.field.find(U'*');
    ASSERT_NE(hidden, std::u32string::npos);
    view.reply = std::u32string(1, game.State().word[hidden]);
    cues.onCue = [&game](Cue cue, CueMode) {
        if (cue == Cue::MoveBegins) {
            game.Unload();
        }
    };
    game.MakeMove();
    ASSERT_EQ(cues.played.size(), 2u);
    EXPECT_EQ(cues.played[0].cue, Cue::NewWord);
    EXPECT_EQ(cues.played[1].cue, Cue::MoveBegins);
    EXPECT_EQ(host.ends, 1);
}

} // namespace
} // namespace kvarlin
