#include "source_list.h"

#include "base/utf8.h"
#include "rules/game_numbers.h"
#include "shown_text.h"
#include "wordlist/cp1251.h"
#include "wordlist/word_file.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kvarlin {
namespace {

// One line of the source: its bytes without the line break.
struct SourceLine {
    std::string_view bytes;
    std::size_t start; // of the line in the whole text, counted from 0
};

// Each line in turn; a final line break ends the last line, no more.
template <typename Visit> void VisitSourceLines(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t end =
            found == nullptr
                ? text.size()
                : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        visit(SourceLine{line, start});
        start = end + 1;
    }
}

std::size_t CountSourceLines(std::string_view text) {
    std::size_t lines = 0;
    VisitSourceLines(text, [&lines](const SourceLine&) { ++lines; });
    return lines;
}

// «2: character 6 (byte 15)», as a message after the list's name and a colon gives it.
std::string Place(std::size_t line, std::size_t character, std::size_t byte) {
    return std::to_string(line + 1) + ": character " + std::to_string(character + 1) + " (byte " +
           std::to_string(byte + 1) + ")";
}

// Counts one more finding and keeps its message, made only while few are kept.
template <typename Message>
void Note(std::vector<std::string>& list, std::size_t& count, Message&& message) {
    if (count++ < kMostNamed) {
        list.push_back(message());
    }
}

// The character at `at`, ASCII the quick way.
std::optional<Utf8Character> CharacterAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        return Utf8Character{lead, 1};
    }
    return Utf8CharacterAt(bytes, at);
}

} // namespace

SourceScan ScanSourceList(std::string_view text) {
    SourceScan scan;
    const std::size_t lines = CountSourceLines(text);
    std::uint64_t characters = 0;
    bool allBlank = true;
    std::optional<LineSurvey> survey;
    survey.emplace(kWordDraw, lines);
    std::size_t index = 0;
    bool broken = false;
    VisitSourceLines(text, [&](const SourceLine& line) {
        if (broken) {
            return;
        }
        std::size_t count = 0;
        std::size_t leading = 0;
        std::size_t trailing = 0;
        for (std::size_t at = 0; at < line.bytes.size(); ++count) {
            const auto got = CharacterAt(line.bytes, at);
            if (!got) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X",
                              static_cast<unsigned>(static_cast<unsigned char>(line.bytes[at])));
                Note(scan.errors, scan.errorCount, [&] {
                    return std::to_string(index + 1) + ": byte " +
                           std::to_string(line.start + at + 1) + " (" + hex +
                           ") is not valid UTF-8";
                });
                broken = true; // nothing after it can be told for certain
                return;
            }
            const char32_t c = got->c;
            if (!UnicodeToCp1251(c)) {
                Note(scan.errors, scan.errorCount, [&] {
                    return Place(index, count, line.start + at) + " is " + CharacterName(c) +
                           ", which has no Windows-1251 code, in " + QuotedBytes(line.bytes);
                });
            } else if (IsUntypable(c)) {
                Note(scan.untypable, scan.untypableCount, [&] {
                    return Place(index, count, line.start + at) + " is " + CharacterName(c) +
                           ", which a player cannot type, in " + QuotedBytes(line.bytes);
                });
            }
            if (c == U' ') {
                leading += leading == count ? 1 : 0;
                ++trailing;
            } else {
                trailing = 0;
            }
            at += got->length;
        }
        allBlank = allBlank && leading == count;
        survey->Add(leading == count ? 0 : count - leading - trailing);
        characters += count;
        ++index;
    });
    // The game drops the blanks at the end of the whole text: a single line of blanks
    // (or an empty one) is then no line at all.
    if (lines == 1 && allBlank) {
        survey.emplace(kWordDraw, 0);
    }
    scan.report = survey->Report();
    scan.fileSize = lines == 0 ? 0 : 3 * (characters + 2 * (lines - 1));
    return scan;
}

bool WriteWordFile(std::string_view text, const std::function<bool(std::string_view)>& put) {
    constexpr std::size_t kPiece = 64 * 1024;
    std::string piece;
    piece.reserve(kPiece + 3);
    std::size_t keyAt = 0;
    const auto add = [&](unsigned char code) {
        const int value = code ^ static_cast<unsigned char>(kScrambleKey[keyAt]);
        keyAt = keyAt + 1 == kScrambleKey.size() ? 0 : keyAt + 1;
        piece += static_cast<char>('0' + value / 100);
        piece += static_cast<char>('0' + value / 10 % 10);
        piece += static_cast<char>('0' + value % 10);
        if (piece.size() >= kPiece) {
            const bool ok = put(piece);
            piece.clear();
            return ok;
        }
        return true;
    };
    bool ok = true;
    bool first = true;
    VisitSourceLines(text, [&](const SourceLine& line) {
        if (!ok) {
            return;
        }
        if (!first) {
            ok = add('\r') && add('\n');
        }
        first = false;
        for (std::size_t at = 0; ok && at < line.bytes.size();) {
            const auto got = CharacterAt(line.bytes, at);
            const auto code = got ? UnicodeToCp1251(got->c) : std::nullopt;
            if (!code) {
                ok = false; // not a list that the scan passed
                return;
            }
            ok = add(*code);
            at += got->length;
        }
    });
    return ok && (piece.empty() || put(piece));
}

} // namespace kvarlin
