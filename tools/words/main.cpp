// kvarlin-words: makes, reads and checks the game's word file words.dat.
//   kvarlin-words encode [--force] LIST.txt OUT.dat
//                                           UTF-8 words, one a line, to the file format
//   kvarlin-words decode IN.dat             the lines of a word file, as UTF-8
//   kvarlin-words check IN.dat              line and band counts, and every problem found
#include "base/utf8.h"
#include "list_problems.h"
#include "replace_file.h"
#include "wordlist/cp1251.h"
#include "wordlist/word_list_load.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kvarlin;
namespace fs = std::filesystem;

constexpr int kBadInput = 1;
constexpr int kUsage = 2;

int Usage() {
    std::cerr << "usage: kvarlin-words encode [--force] LIST.txt OUT.dat\n"
                 "       kvarlin-words decode IN.dat\n"
                 "       kvarlin-words check IN.dat\n";
    return kUsage;
}

// Says why the file at `path` was not read.
void ReadProblemSaid(const fs::path& path, ReadProblem problem) {
    switch (problem) {
    case ReadProblem::None:
        break;
    case ReadProblem::Missing:
        std::cerr << path.string() << ": no such file\n";
        break;
    case ReadProblem::IsDirectory:
        std::cerr << path.string() << ": is a directory\n";
        break;
    case ReadProblem::TooLarge:
        std::cerr << path.string() << ": larger than " << (kLargestWordFile >> 20)
                  << " MiB, too large for a word list\n";
        break;
    case ReadProblem::Unreadable:
        std::cerr << path.string() << ": cannot be read\n";
        break;
    }
}

bool ReadBytes(const fs::path& path, std::string& bytes) {
    FileBytes file = ReadWholeFile(path);
    if (file.problem != ReadProblem::None) {
        ReadProblemSaid(path, file.problem);
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

// A word file as the game reads it at start-up. A list that the game would refuse is
// still given, so that it can be shown and its problems named.
bool ReadWordFile(const fs::path& path, LoadedWordList& loaded) {
    loaded = LoadWordFile(path);
    switch (loaded.problem) {
    case LoadProblem::None:
    case LoadProblem::CannotServe:
        return true;
    case LoadProblem::Unread:
        ReadProblemSaid(path, loaded.read);
        break;
    case LoadProblem::BadGroup:
        std::cerr << path.string() << ": group " << loaded.badGroup.group + 1 << " (at byte "
                  << loaded.badGroup.firstByte << ") gives code " << loaded.badGroup.code
                  << ", which is no character (0-255)\n";
        break;
    }
    return false;
}

// A character as a message names it: its code point, and what it is when it cannot be seen.
std::string CharacterName(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    if (c == U'\uFEFF') {
        return std::string("a byte-order mark (") + code + ")";
    }
    if (c < U' ' || (c >= U'\x7F' && c < U'\xA0')) {
        return std::string("the control character ") + code;
    }
    // Appended in turn: GCC 12 at -O3 takes string + string here for an overlapping copy
    // (-Wrestrict) and fails the release build.
    std::string name = "\"";
    name += ToUtf8(std::u32string(1, c));
    name += "\" (";
    name += code;
    name += ")";
    return name;
}

// Every character of `words` that has no Windows-1251 code, named with its place: line and
// character, and its first byte in the list's `text`, counted from 1. `starts` holds where
// each word begins in `text`.
bool AllInCp1251(const fs::path& listPath, std::u32string_view text,
                 const std::vector<std::u32string>& words, const std::vector<std::size_t>& starts) {
    constexpr std::size_t kMostSaid = 20;
    std::size_t said = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::u32string& word = words[i];
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (UnicodeToCp1251(word[k]) || said++ >= kMostSaid) {
                continue;
            }
            const std::size_t byte = ToUtf8(text.substr(0, starts[i] + k)).size() + 1;
            std::cerr << listPath.string() << ":" << i + 1 << ": character " << k + 1 << " (byte "
                      << byte << ") is " << CharacterName(word[k])
                      << ", which has no Windows-1251 code, in \"" << ToUtf8(word) << "\"\n";
        }
    }
    if (said > kMostSaid) {
        std::cerr << listPath.string() << ": " << said - kMostSaid << " more such characters\n";
    }
    return said == 0;
}

int Encode(const fs::path& listPath, const fs::path& outPath, bool force) {
    std::string bytes;
    if (!ReadBytes(listPath, bytes)) {
        return kBadInput;
    }
    const auto text = FromUtf8(bytes);
    if (!text) {
        std::cerr << listPath.string() << ": not valid UTF-8\n";
        return kBadInput;
    }
    // One word a line; a final line break (LF or CR LF) ends the last line, no more.
    std::vector<std::u32string> words;
    std::vector<std::size_t> starts;
    std::u32string_view rest = *text;
    while (!rest.empty()) {
        starts.push_back(text->size() - rest.size());
        const auto end = rest.find(U'\n');
        std::u32string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == U'\r') {
            line.remove_suffix(1);
        }
        words.emplace_back(line);
        rest = end == rest.npos ? std::u32string_view() : rest.substr(end + 1);
    }
    if (!AllInCp1251(listPath, *text, words, starts)) {
        return kBadInput;
    }
    const std::string scrambled = *ScrambleText(JoinLines(words));
    // The file as the game will read it: a list that it would refuse is not written, unless
    // asked for (a test's list).
    if (const auto refusals = RefusalsOf(LoadWordBytes(scrambled)); !refusals.empty() && !force) {
        for (const std::string& refusal : refusals) {
            std::cerr << listPath.string() << ": the game would refuse this list: " << refusal
                      << '\n';
        }
        std::cerr << outPath.string() << ": not written (--force writes it all the same)\n";
        return kBadInput;
    }
    return ReplaceFile(outPath, scrambled) ? 0 : kBadInput;
}

int Decode(const fs::path& path) {
    LoadedWordList loaded;
    if (!ReadWordFile(path, loaded)) {
        return kBadInput;
    }
    for (const auto& line : loaded.list.lines) {
        std::cout << ToUtf8(line) << '\n';
    }
    return 0;
}

int Check(const fs::path& path) {
    LoadedWordList loaded;
    if (!ReadWordFile(path, loaded)) {
        return kBadInput;
    }
    const ListReport& report = loaded.report;
    std::cout << "lines: " << report.lines << '\n';
    std::cout << "drawable lines: " << DrawableLineCount(report.lines) << '\n';
    for (const Band band : kBands) {
        std::cout << "  " << BandName(band) << ": "
                  << report.drawablePerBand[static_cast<std::size_t>(band)] << '\n';
    }
    std::size_t problems = 0;
    for (const auto& found : {RefusalsOf(loaded), BlemishesOf(loaded)}) {
        for (const std::string& problem : found) {
            std::cout << "problem: " << problem << '\n';
            ++problems;
        }
    }
    std::cout << "problems: " << problems << '\n';
    return problems == 0 ? 0 : kBadInput;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "encode") {
        return Encode(args[1], args[2], false);
    }
    if (args.size() == 4 && args[0] == "encode" && args[1] == "--force") {
        return Encode(args[2], args[3], true);
    }
    if (args.size() == 2 && args[0] == "decode") {
        return Decode(args[1]);
    }
    if (args.size() == 2 && args[0] == "check") {
        return Check(args[1]);
    }
    return Usage();
}
