#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 lives only at the edges of the game: the word-list source, the tools' output
// and the scenario files. Inside, text is one char32_t per character.
namespace kvarlin {

std::string ToUtf8(std::u32string_view text);

// Nothing when `bytes` is not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<std::u32string> FromUtf8(std::string_view bytes);

// For showing a name that the system keeps as bytes (a folder's): its well-formed UTF-8 as
// text, and every byte that is not part of it as \xHH, so that the name can still be told.
std::u32string FromUtf8Readably(std::string_view bytes);

} // namespace kvarlin
