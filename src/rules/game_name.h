#pragma once

// The game's name, a text of the catalogue (rules/texts.h, which includes this) kept in a
// header of its own: the sound module, which stands on the cue player's interface and not
// on the rest of the rules, gives it to the sound server too.
namespace kvarlin {

// The window's caption (between double quotes), the title of the input box of a move, and
// the application's name in the desktop's sound mixer.
inline constexpr char32_t kAppTitle[] = U"Кварлин слов";

} // namespace kvarlin
