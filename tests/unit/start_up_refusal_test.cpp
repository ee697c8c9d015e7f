// A word list that start-up refuses is named in one message box, and the program ends
// with status 1. Eight lines make lines 0 to 2 the ones a draw can reach.
#include "base/utf8.h"
#include "rules/game.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvarlin {
namespace {

// The five lines that no draw reaches. They are all three-letter words, so a refusal for lack of
// short words also shows that the tail is not counted.
const std::u32string kTail[] = {U"дом", U"сад", U"лес", U"мир", U"сок"};

std::vector<std::u32string> List(std::vector<std::u32string> drawable) {
    drawable.insert(drawable.end(), std::begin(kTail), std::end(kTail));
    return drawable;
}

TEST(StartUpRefusal, EachFaultOfTheListIsNamed) {
    const std::u32string overlong(32768, U'ж');
    struct Case {
        std::vector<std::u32string> lines;
        std::u32string message;
    };
    const Case cases[] = {
        {{U"кот", U"дом", U"сад", U"лес", U"мир"},
         U"В файле со словами words.dat строк: 5, а нужно не меньше 6."},
        {List({U"картошка", U"велосипедист", U"картошка"}),
         U"В файле со словами words.dat нет ни одного слова от 3 до 7 букв среди строк, "
         U"которые могут выпасть (все, кроме пяти последних)."},
        {List({U"кот", U"велосипедист", U"молоко"}),
         U"В файле со словами words.dat нет ни одного слова от 8 до 10 букв среди строк, "
         U"которые могут выпасть (все, кроме пяти последних)."},
        {List({U"кот", U"картошка", overlong}),
         U"В файле со словами words.dat строка 3 длиннее 32767 букв."},
    };
    for (const Case& c : cases) {
        const quiet::ProgramDir programDir("start-up-refusal");
        programDir.WriteWords(c.lines);
        quiet::QuietView view;
        quiet::QuietHost host(programDir.Path());
        quiet::SilentCues cues;
        quiet::SeededRandom random;
        Game game(view, host, cues, random);
        game.Load();
        EXPECT_TRUE(game.Ended()) << c.lines.size() << " lines";
        EXPECT_EQ(host.exitStatus, 1);
        EXPECT_EQ(view.messages, 1);
        EXPECT_EQ(view.lastMessage, c.message) << c.lines.size() << " lines";
        // The player reads the same, then where the game looked and what helps.
        const std::u32string folder = FromUtf8Readably(programDir.Path().string());
        EXPECT_TRUE(view.lastWhole.starts_with(c.message + U"\r\n\r\n"));
        EXPECT_NE(view.lastWhole.find(U"\r\n" + folder + U"\r\n"), std::u32string::npos);
        EXPECT_NE(view.lastWhole.find(U"man kvarlin"), std::u32string::npos);
    }
}

} // namespace
} // namespace kvarlin
