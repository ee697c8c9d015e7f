/*
 * Reads a number in one pass over blanks, sign, whole digits and fraction, with one template
 * serving both character widths. The sign is kept apart until the return, so rounding works on the
 * magnitude: -2.5 becomes 2, then -2.
 */
#include "base/leading_number.h"

#include <limits>

namespace kvarlin {
namespace {

template <typename Char> bool IsDigit(Char c) {
    return c >= '0' && c <= '9';
}

template <typename Char> std::int64_t Read(std::basic_string_view<Char> text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A digit must come before any dot, so ".5" reads as 0.
    if (i == text.size() || !IsDigit(text[i])) {
        return 0;
    }
    // Magnitudes are kept below kMax; anything larger has saturated for good.
    std::int64_t whole = 0;
    bool saturated = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const auto digit = static_cast<std::int64_t>(text[i] - '0');
        // Tested before multiplying, so the product cannot overflow: 922337203685477580 still
        // takes a 7, giving kMax exactly, but saturates on an 8.
        if (saturated || whole > (kMax - digit) / 10) {
            saturated = true;
        } else {
            whole = whole * 10 + digit;
        }
    }
    if (saturated) {
        return negative ? -kMax : kMax;
    }
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        const int first = static_cast<int>(text[i + 1] - '0');
        bool restNonZero = false;
        for (std::size_t k = i + 2; k < text.size() && IsDigit(text[k]); ++k) {
            restNonZero = restNonZero || text[k] != '0';
        }
        // Only an exact half looks at parity: 2.5 stays 2, 3.5 becomes 4, and 2.51 becomes 3
        // through restNonZero.
        const bool roundUp = first > 5 || (first == 5 && (restNonZero || whole % 2 == 1));
        if (roundUp) {
            // The digits may have given kMax exactly, and ++whole would then overflow.
            if (whole == kMax) {
                return negative ? -kMax : kMax;
            }
            ++whole;
        }
    }
    return negative ? -whole : whole;
}

} // namespace

std::int64_t RoundedLeadingNumber(std::string_view text) {
    return Read(text);
}
std::int64_t RoundedLeadingNumber(std::u32string_view text) {
    return Read(text);
}

} // namespace kvarlin
