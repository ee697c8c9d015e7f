/*
 * Encodes char32_t text as UTF-8 and decodes it again, keeping no state between calls. All reading
 * goes through DecodeAt, so the three readers agree on which bytes form a character. They differ
 * in what follows a refusal: FromUtf8 gives up the whole text, while FromUtf8Readably writes out
 * one byte and tries again at the next.
 */
#include "base/utf8.h"

namespace kvarlin {

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Five high bits go in the lead byte and six in the next: U+043A becomes D0 BA.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

using Decoded = Utf8Character;

// The character that starts at bytes[i], or nothing when no well-formed one does.
std::optional<Decoded> DecodeAt(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        return Decoded{lead, 1};
    }
    // `least` is the smallest value that needs this many bytes; the range test at the end uses it
    // to refuse longer spellings.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Needs i < bytes.size(), or the subtraction wraps. A lead with two followers takes three
    // bytes, so exactly two left is refused.
    if (bytes.size() - i <= extra) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    // C0 AF decodes to 0x2F, below the 0x80 where two-byte forms begin, and is refused here.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return Decoded{c, extra + 1};
}

} // namespace

std::optional<Utf8Character> Utf8CharacterAt(std::string_view bytes, std::size_t at) {
    return DecodeAt(bytes, at);
}

std::optional<std::u32string> FromUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto decoded = DecodeAt(bytes, i);
        if (!decoded) {
            return std::nullopt;
        }
        out += decoded->c;
        i += decoded->length;
    }
    return out;
}

std::u32string FromUtf8Readably(std::string_view bytes) {
    constexpr char32_t kHex[] = U"0123456789ABCDEF";
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const auto decoded = DecodeAt(bytes, i)) {
            out += decoded->c;
            i += decoded->length;
            continue;
        }
        // Steps over one byte only, so E2 41 gives \xE2 and then the letter A.
        const auto byte = static_cast<unsigned char>(bytes[i++]);
        out += U"\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

} // namespace kvarlin
