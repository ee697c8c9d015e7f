#pragma once

#include <string>
#include <string_view>

namespace kvarlin {

// A character that a player cannot type into the game, though Windows-1251 has a code for
// it: every control character (C0, DEL and the code page's U+0098), and the invisible or
// spacing ones, the no-break space and the soft hyphen. A word holding one can never be
// said.
bool IsUntypable(char32_t c);

// A character as a message names it: «"ж" (U+0436)», «the control character ESC (U+001B)»,
// «a no-break space (U+00A0)».
std::string CharacterName(char32_t c);

// Text as the tool prints it, in UTF-8: every untypable character written as an escape
// (\xHH below U+0080, \uHHHH above), and a backslash as two, so that what a word file holds
// can never act on the terminal and can always be told apart.
std::string Shown(std::u32string_view text);

// A word as a message quotes it: shown, and cut after its first 60 characters ("...")
// when longer, so that a message about a long line stays a line.
std::string Quoted(std::u32string_view word);
// The same from UTF-8 bytes, any byte that is not part of it as \xHH.
std::string QuotedBytes(std::string_view word);

// A name that the system keeps as bytes (a path), shown the same way: its well-formed UTF-8
// as text, every other byte as \xHH.
std::string ShownBytes(std::string_view bytes);

} // namespace kvarlin
