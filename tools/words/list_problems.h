#pragma once

#include "wordlist/word_list_load.h"

#include <string>
#include <vector>

namespace kvarlin {

// A band as the reports name it, with its lengths.
std::string BandName(Band band);

// What would keep the game from playing this list: too few lines, a band with no drawable
// word, a drawable word too long, and a NUL character, which no word holds and which every
// tool that shows the list takes for its end. One line of text each, in the list's order.
std::vector<std::string> RefusalsOf(const LoadedWordList& loaded);

// A line's blanks at either end, and a line that repeats an earlier one: the game plays such
// a list, but the words are not what the list means.
std::vector<std::string> BlemishesOf(const LoadedWordList& loaded);

} // namespace kvarlin
