#pragma once

#include "wordlist/word_file.h"
#include "wordlist/word_list_check.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// A word file read as the game reads it (its blanks at either end trimmed, descrambled, cut
// at CR LF pairs, surveyed), but held once, as its text, with each line a view into it: a
// list of any size costs no more than a few bytes for each byte of the file.
namespace kvarlin {

struct WordFileText {
    std::u32string text;
    std::size_t leading = 0;     // the blanks trimmed off the file's start
    std::optional<BadGroup> bad; // the first group that gives no character
};
// The file's bytes are given up as soon as their text is made.
WordFileText DescrambleWordFile(std::string&& bytes);

// Each line of the text in order, and the number of lines.
std::size_t LineCount(const WordFileText& file);

// The first byte of the file that the character at `at` of the text came from, from 1.
std::size_t ByteOf(const WordFileText& file, std::size_t at);

// Every line, shown as the tool shows text, one to a line.
void WriteLines(const WordFileText& file, std::ostream& out);

// The survey of the lines as the game takes it.
ListReport SurveyOf(const WordFileText& file);

// Every problem in the list's order: what would keep the game from playing it (by its
// survey `report`), then for each line a character that a player cannot type, blanks at
// either end, a repeat of an earlier line. Each is handed to `said`; returns their number.
std::size_t ReportProblems(const WordFileText& file, const ListReport& report,
                           const std::function<void(const std::string&)>& said);

} // namespace kvarlin
