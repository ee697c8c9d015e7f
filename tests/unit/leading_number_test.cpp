#include "base/leading_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace kvarlin {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

struct Case {
    std::string_view text;
    std::int64_t value;
};

// The same table serves the byte text of the word list and the player's reply.
constexpr Case kCases[] = {
    // Blanks and signs: only spaces lead, and the sign must touch the digits.
    {"", 0},
    {"   ", 0},
    {"7", 7},
    {"  12", 12},
    {"\t5", 0},
    {"007", 7},
    {"+7", 7},
    {"-2", -2},
    {"- 3", 0},
    {"+", 0},
    {"-", 0},
    {"abc", 0},
    // The number ends where the form [sign] digits [. digits] ends.
    {"3abc", 3},
    {"3 4", 3},
    {"1.2.3", 1},
    {"1e5", 1},
    {"3.", 3},
    {".5", 0},
    {"-.5", 0},
    // Rounded to the nearest integer, halves to the even neighbour.
    {"0.4", 0},
    {"0.5", 0},
    {"1.5", 2},
    {"2.5", 2},
    {"3.5", 4},
    {"2.500", 2},
    {"2.49", 2},
    {"2.51", 3},
    {"2.50001", 3},
    {"-0.5", 0},
    {"-2.5", -2},
    {"-3.5", -4},
    {"-2.51", -3},
    // Any number of digits: the value saturates at the 64-bit limit instead of wrapping.
    {"9223372036854775807", kMax},
    {"9223372036854775807.9", kMax},
    {"9223372036854775808", kMax},
    {"1234567890123456789012345678901234567890", kMax},
    {"-1234567890123456789012345678901234567890", -kMax},
    {"1234567890123456789012345678901234567890.5", kMax},
};

TEST(LeadingNumber, ReadsBytesByTheRule) {
    for (const auto& [text, value] : kCases) {
        EXPECT_EQ(RoundedLeadingNumber(text), value) << '"' << text << '"';
    }
}

TEST(LeadingNumber, ReadsCharactersByTheRule) {
    for (const auto& [text, value] : kCases) {
        const std::u32string wide(text.begin(), text.end());
        EXPECT_EQ(RoundedLeadingNumber(std::u32string_view(wide)), value) << '"' << text << '"';
    }
    // Letters beyond the byte range end the number like any other non-digit.
    EXPECT_EQ(RoundedLeadingNumber(std::u32string_view(U"3буквы")), 3);
    EXPECT_EQ(RoundedLeadingNumber(std::u32string_view(U"три")), 0);
    EXPECT_EQ(RoundedLeadingNumber(std::u32string_view(U"2,5")), 2);
}

} // namespace
} // namespace kvarlin
