#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The game's eight sound cues. The rules play them by name, the sound player finds their
// files by it and the synthesiser makes those files. Which file each cue is kept in, in
// sound/ beside the program, is listed once, in rules/cues.txt: the build makes the table
// kCueNames from it (rules/cue_files.inc), and makes and installs the files it names.
namespace kvarlin {

enum class Cue {
    NewWord,     // a new word is drawn
    MoveBegins,  // a move is asked for
    LetterOpens, // a letter opens, tried or bought
    NothingLeft, // no moves, no bucks for a letter or no tries to say the word are left
    WrongWord,   // the word said is not the word
    Bankrupt,    // the purse is lost to the bankruptcy draw
    WordSolved,  // the word is solved
    NewRank,     // a step of the rank ladder is reached
};

struct CueName {
    Cue cue;
    std::string_view file;
};

inline constexpr auto kCueNames = std::to_array<CueName>({
#include "rules/cue_files.inc"
});

// The table lists the cues in the order of the enum, so a cue's entry is found by its value.
constexpr bool CueNamesInOrder() {
    for (std::size_t i = 0; i < kCueNames.size(); ++i) {
        if (static_cast<std::size_t>(kCueNames[i].cue) != i) {
            return false;
        }
    }
    return true;
}
static_assert(CueNamesInOrder());
static_assert(kCueNames.size() == static_cast<std::size_t>(Cue::NewRank) + 1,
              "every cue has its file in rules/cues.txt");

constexpr std::string_view CueFileName(Cue cue) {
    return kCueNames[static_cast<std::size_t>(cue)].file;
}

} // namespace kvarlin
