#pragma once

#include <optional>

// The Windows-1251 code page, the only place where words.dat's byte codes meet Unicode.
namespace kvarlin {

// Every code 0..255 gives a character; 0x98, which the code page leaves unassigned,
// stands for U+0098 so that each group of a word file still names one character.
char32_t Cp1251ToUnicode(unsigned char code);

// The code of `c` in Windows-1251, or nothing when the code page cannot hold it.
std::optional<unsigned char> UnicodeToCp1251(char32_t c);

} // namespace kvarlin
