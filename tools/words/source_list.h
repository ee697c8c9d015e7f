#pragma once

#include "wordlist/word_list_check.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The source of a word file: UTF-8 text, one word a line, each line ended by LF or CR LF
// (the last one may go without). Read straight from its bytes, a line at a time, so that
// nothing of it is held twice.
namespace kvarlin {

struct SourceScan {
    // What keeps the list from being encoded at all, each starting with its line, then its
    // character and byte (counted from 1): the first byte that is not UTF-8, or characters
    // without a Windows-1251 code.
    std::vector<std::string> errors;
    // Characters a player cannot type, with their places: refused unless forced.
    std::vector<std::string> untypable;
    std::size_t errorCount = 0;     // errors.size() holds at most the first kMostNamed
    std::size_t untypableCount = 0; // likewise
    ListReport report;              // the list as the game will survey the file made of it
    std::uint64_t fileSize = 0;     // the bytes of that file
};
inline constexpr std::size_t kMostNamed = 20;

SourceScan ScanSourceList(std::string_view bytes);

// The word file of a list in which ScanSourceList found no error, handed to `put` in pieces
// of at most 64 KiB; false as soon as `put` fails.
bool WriteWordFile(std::string_view bytes, const std::function<bool(std::string_view)>& put);

} // namespace kvarlin
