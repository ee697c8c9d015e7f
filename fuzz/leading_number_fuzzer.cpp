// The leading-number rule, both overloads, against a slow reference that reads the number
// with a regular expression and rounds with exact integer arithmetic, and against the
// rule's own symmetries for texts too long for the reference.
#include "base/leading_number.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <regex>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "leading_number_fuzzer: %s for \"%s\"\n", what, text.c_str());
    std::abort();
}

// The reference, for numbers of up to 15 whole digits and 3 digits after the point: the
// value times 1000 is then an exact integer.
std::optional<std::int64_t> Reference(const std::string& text) {
    static const std::regex number(R"(^ *([+-]?)([0-9]+)(\.([0-9]+))?)");
    std::smatch match;
    if (!std::regex_search(text, match, number)) {
        return std::int64_t{0};
    }
    const std::string whole = match[2].str();
    const std::string fraction = match[4].str();
    std::size_t significant = whole.find_first_not_of('0');
    significant = significant == std::string::npos ? 0 : whole.size() - significant;
    if (significant > 15 || fraction.size() > 3) {
        return std::nullopt;
    }
    std::int64_t thousandths = 0;
    for (const char c : whole) {
        thousandths = thousandths * 10 + (c - '0');
    }
    for (std::size_t i = 0; i < 3; ++i) {
        thousandths = thousandths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    std::int64_t quotient = thousandths / 1000;
    const std::int64_t remainder = thousandths % 1000;
    if (remainder > 500 || (remainder == 500 && quotient % 2 != 0)) {
        ++quotient;
    }
    return match[1].str() == "-" ? -quotient : quotient;
}

std::u32string Widen(const std::string& text) {
    std::u32string wide;
    for (const char c : text) {
        wide += static_cast<char32_t>(static_cast<unsigned char>(c));
    }
    return wide;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int64_t value = kvarlin::RoundedLeadingNumber(text);

    if (const auto expected = Reference(text); expected && *expected != value) {
        Fail("differs from the reference", text);
    }
    if (value == std::numeric_limits<std::int64_t>::min()) {
        Fail("the saturated value is not symmetric", text);
    }

    // Leading blanks do not count; a sign in front of an unsigned number negates it.
    if (kvarlin::RoundedLeadingNumber(" " + text) != value) {
        Fail("a leading blank changes the value", text);
    }
    if (!text.empty() && IsDigit(text[0])) {
        if (kvarlin::RoundedLeadingNumber("-" + text) != -value ||
            kvarlin::RoundedLeadingNumber("+" + text) != value) {
            Fail("a sign does not act as a sign", text);
        }
    }
    // A text that does not begin with a number reads as 0.
    if (kvarlin::RoundedLeadingNumber("x" + text) != 0) {
        Fail("a text starting with a letter is not 0", text);
    }

    // The wide overload: each byte as one character, and wide characters that are no
    // digits, blanks, signs or points read as the letter x would.
    if (kvarlin::RoundedLeadingNumber(Widen(text)) != value) {
        Fail("the wide overload differs", text);
    }
    std::u32string wide;
    std::string narrowed;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char32_t c =
            static_cast<char32_t>(data[i]) | (static_cast<char32_t>(data[i + 1]) << 8);
        wide += c;
        narrowed += c < 0x80 ? static_cast<char>(c) : 'x';
    }
    if (kvarlin::RoundedLeadingNumber(wide) != kvarlin::RoundedLeadingNumber(narrowed)) {
        Fail("a wide character outside ASCII reads as a digit", text);
    }
    return 0;
}
