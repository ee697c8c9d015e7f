#pragma once

#include <cstdint>
#include <string_view>

// The leading-number rule: a text read as a decimal number from its start. After any
// leading blanks (spaces), the longest leading part of the form [sign] digits [. digits]
// gives the value; a text that does not begin with such a number reads as 0. No exponent
// is read. The value is rounded to the nearest integer, halves to the even neighbour,
// and numbers beyond the 64-bit range saturate there, so any number of digits is safe.
namespace kvarlin {

std::int64_t RoundedLeadingNumber(std::string_view text);
std::int64_t RoundedLeadingNumber(std::u32string_view text);

} // namespace kvarlin
