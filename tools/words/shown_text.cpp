/*
 * Makes text printable for messages, with untypable characters and stray bytes turned into visible
 * escapes. Shown does the escaping for decoded characters; ShownBytes decodes UTF-8 one character
 * at a time and passes each through Shown, so both follow the same rules. Quoted and QuotedBytes
 * add the quotes and the cut, and CharacterName describes a single character in words.
 */
#include "shown_text.h"

#include "base/utf8.h"

#include <cstdio>

namespace kvarlin {
namespace {

// Gives nullptr for a control character without a short name here; CharacterName then prints the
// bare code.
const char* ControlName(char32_t c) {
    switch (c) {
    case 0x00:
        return "NUL";
    case 0x07:
        return "BEL";
    case 0x08:
        return "BS";
    case 0x09:
        return "TAB";
    case 0x0A:
        return "LF";
    case 0x0B:
        return "VT";
    case 0x0C:
        return "FF";
    case 0x0D:
        return "CR";
    case 0x1B:
        return "ESC";
    case 0x7F:
        return "DEL";
    default:
        return nullptr;
    }
}

std::string Code(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

// The text passed in must end with the opening parenthesis, since only the closing one is added
// here.
std::string Named(const char* what, char32_t c) {
    std::string name = what;
    name += Code(c);
    name += ')';
    return name;
}

constexpr std::size_t kQuotedLength = 60;

} // namespace

bool IsUntypable(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xA0 || c == 0xAD;
}

std::string CharacterName(char32_t c) {
    // IsUntypable does not cover this character, so without its own case it would reach the quoted
    // form below and stand there unseen between the quotes.
    if (c == U'\uFEFF') {
        return Named("a byte-order mark (", c);
    }
    if (c == 0xA0) {
        return Named("a no-break space (", c);
    }
    if (c == 0xAD) {
        return Named("a soft hyphen (", c);
    }
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        std::string name = "the control character ";
        const char* shortName = ControlName(c);
        if (shortName == nullptr) {
            return name + Code(c);
        }
        name += shortName;
        name += " (";
        name += Code(c);
        name += ')';
        return name;
    }
    // Appended in turn: GCC 12 at -O3 takes string + string here for an overlapping copy
    // (-Wrestrict) and fails the release build.
    std::string name = "\"";
    name += Shown(std::u32string_view(&c, 1));
    name += "\" (";
    name += Code(c);
    name += ")";
    return name;
}

std::string Shown(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    // Start of the run not yet copied. For a, TAB, b: the TAB at 1 flushes "a", adds \x09 and
    // moves the start to 2; the flush after the loop adds "b".
    std::size_t plainFrom = 0;
    const auto flush = [&](std::size_t upTo) {
        out += ToUtf8(text.substr(plainFrom, upTo - plainFrom));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c != U'\\' && !IsUntypable(c)) {
            continue;
        }
        flush(i);
        plainFrom = i + 1;
        if (c == U'\\') {
            out += "\\\\";
            continue;
        }
        char escape[16];
        if (c < 0x80) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
        }
        out += escape;
    }
    flush(text.size());
    return out;
}

// Built by appending in turn: GCC 12 at -O3 takes string + string here for an overlapping
// copy (-Wrestrict) and fails the release build.
std::string Quoted(std::u32string_view word) {
    std::string out = "\"";
    out += Shown(word.substr(0, kQuotedLength));
    out += '"';
    if (word.size() > kQuotedLength) {
        out += "... (";
        out += std::to_string(word.size());
        out += " characters)";
    }
    return out;
}

std::string QuotedBytes(std::string_view word) {
    std::size_t cut = 0;
    std::size_t characters = 0;
    // Steps by whole characters, so the cut never splits a sequence: 60 two-byte letters end it at
    // byte 120. A byte that does not decode counts as one character.
    for (; cut < word.size() && characters < kQuotedLength; ++characters) {
        const auto got = Utf8CharacterAt(word, cut);
        cut += got ? got->length : 1;
    }
    std::string out = "\"";
    out += ShownBytes(word.substr(0, cut));
    out += '"';
    if (cut < word.size()) {
        out += "... (";
        out += std::to_string(word.size());
        out += " bytes)";
    }
    return out;
}

std::string ShownBytes(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (const auto got = Utf8CharacterAt(bytes, i)) {
            out += Shown(std::u32string_view(&got->c, 1));
            i += got->length;
            continue;
        }
        char escape[8];
        // Going through unsigned char keeps a byte such as 0xFF at two digits where char is
        // signed; the increment moves past the bad byte.
        std::snprintf(escape, sizeof escape, "\\x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(bytes[i++])));
        out += escape;
    }
    return out;
}

} // namespace kvarlin
