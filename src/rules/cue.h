#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The game's eight sound cues and the file each is kept in, in sound/ beside the program.
// This table is the one list of them: the rules play them by name, the sound player finds
// their files by it, the synthesiser makes those files, and the build reads the file names
// from here (every quoted ".wav" name in this header) to make and install them.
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

inline constexpr std::array<CueName, 8> kCueNames = {{
    {Cue::NewWord, "new.wav"},
    {Cue::MoveBegins, "sound.wav"},
    {Cue::LetterOpens, "op.wav"},
    {Cue::NothingLeft, "loss.wav"},
    {Cue::WrongWord, "slwhist.wav"},
    {Cue::Bankrupt, "cat.wav"},
    {Cue::WordSolved, "word.wav"},
    {Cue::NewRank, "fanfar.wav"},
}};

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

constexpr std::string_view CueFileName(Cue cue) {
    return kCueNames[static_cast<std::size_t>(cue)].file;
}

} // namespace kvarlin
