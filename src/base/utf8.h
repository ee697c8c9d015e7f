#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 lives only at the edges of the game: the word-list source, the tools' output
// and the scenario files. Inside, text is one char32_t per character.
namespace kvarlin {

std::string ToUtf8(std::u32string_view text);

// One character of UTF-8 and the bytes it takes.
struct Utf8Character {
    char32_t c;
    std::size_t length;
};
// The well-formed character that starts at bytes[at], or nothing (overlong forms and
// surrogates included), for a reader that walks the bytes itself.
std::optional<Utf8Character> Utf8CharacterAt(std::string_view bytes, std::size_t at);

// Nothing when `bytes` is not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<std::u32string> FromUtf8(std::string_view bytes);

// For showing a name that the system keeps as bytes (a folder's): its well-formed UTF-8 as
// text, and every byte that is not part of it as \xHH, so that the name can still be told.
std::u32string FromUtf8Readably(std::string_view bytes);

} // namespace kvarlin
