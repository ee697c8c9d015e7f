#pragma once

// Two texts of the catalogue (rules/texts.h, which includes this) kept in a header of their
// own: the sound module, which stands on the cue player's interface and not on the rest of
// the rules, gives them to the sound server too.
namespace kvarlin {

// The game's name: the window's caption (between double quotes), the title of the input
// box of a move, and the application's name in the desktop's sound mixer.
inline constexpr char32_t kAppTitle[] = U"Кварлин слов";
// The name of the game's stream in the desktop's sound mixer.
inline constexpr char32_t kSoundStreamName[] = U"Звуки игры";

} // namespace kvarlin
