#pragma once

#include "wordlist/word_list_check.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvarlin {

// A band as the reports name it, with its lengths.
std::string BandName(Band band);

// What would keep the game from playing a list with this survey: too few lines, a band with
// no drawable word, a drawable word too long. One line of text each.
std::vector<std::string> RefusalsOf(const ListReport& report);

// Why the game would not read a word file of `bytes` bytes, or nothing when it would: the
// game's own limit on the size of words.dat.
std::vector<std::string> SizeRefusalOf(std::uintmax_t bytes);

} // namespace kvarlin
