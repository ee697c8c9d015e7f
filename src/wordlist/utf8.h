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

} // namespace kvarlin
