#include "wordlist/word_file.h"

#include "base/leading_number.h"
#include "base/regular_file.h"
#include "wordlist/cp1251.h"

#include <array>

namespace kvarlin {
namespace {

template <typename Char> std::basic_string_view<Char> Trim(std::basic_string_view<Char> text) {
    const auto first = text.find_first_not_of(Char{' '});
    if (first == text.npos) {
        return {};
    }
    const auto last = text.find_last_not_of(Char{' '});
    return text.substr(first, last - first + 1);
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    return Trim(text);
}
std::u32string_view TrimBlanks(std::u32string_view text) {
    return Trim(text);
}

FileBytes ReadWholeFile(const std::filesystem::path& path) {
    // One open, one fstat of that descriptor, and the read from it: the file that was
    // checked is the file that is read. The length is the one fstat gave.
    const RegularFile file(path, kLargestWordFile);
    switch (file.Problem()) {
    case OpenProblem::None:
        break;
    case OpenProblem::Missing:
        return {{}, ReadProblem::Missing};
    case OpenProblem::IsDirectory:
        return {{}, ReadProblem::IsDirectory};
    case OpenProblem::TooLarge:
        return {{}, ReadProblem::TooLarge};
    case OpenProblem::NotRegular: // a pipe would wait for a writer for ever
    case OpenProblem::Unreadable:
        return {{}, ReadProblem::Unreadable};
    }
    FileBytes result;
    if (!file.ReadAll(result.bytes)) {
        return {{}, ReadProblem::Unreadable};
    }
    return result;
}

Descrambled DescrambleText(std::string_view text) {
    // Each group's key letter and each code's character, looked up rather than worked
    // out per group: a full list has half a million groups.
    static const std::array<char32_t, 256> kCharacters = [] {
        std::array<char32_t, 256> table{};
        for (std::size_t code = 0; code < table.size(); ++code) {
            table[code] = Cp1251ToUnicode(static_cast<unsigned char>(code));
        }
        return table;
    }();
    Descrambled result;
    const char* const data = text.data();
    const std::size_t size = text.size();
    result.text.resize(size / 3 + 1);
    char32_t* const out = result.text.data();
    std::size_t written = 0;
    std::size_t keyAt = 0;
    // Groups of three digits, as a well-formed file holds them, take the quick way; any
    // other group, and a short last one, is read by the leading-number rule.
    for (std::size_t start = 0; start < size; start += 3, ++written) {
        const auto keyLetter = static_cast<unsigned char>(kScrambleKey[keyAt]);
        keyAt = keyAt == kScrambleKey.size() - 1 ? 0 : keyAt + 1;
        if (start + 3 <= size) {
            const unsigned d0 = static_cast<unsigned char>(data[start]) - 48u;
            const unsigned d1 = static_cast<unsigned char>(data[start + 1]) - 48u;
            const unsigned d2 = static_cast<unsigned char>(data[start + 2]) - 48u;
            const unsigned number = d0 * 100 + d1 * 10 + d2;
            if (d0 <= 9 && d1 <= 9 && d2 <= 9 && (number ^ keyLetter) <= 255) {
                out[written] = kCharacters[number ^ keyLetter];
                continue;
            }
        }
        // The XOR is on 32-bit integers; numbers outside that range give no code anyway.
        const std::int64_t code = RoundedLeadingNumber(text.substr(start, 3)) ^ keyLetter;
        if (code < 0 || code > 255) {
            return {{}, BadGroup{written, start + 1, code}};
        }
        out[written] = kCharacters[static_cast<std::size_t>(code)];
    }
    while (written > 0 && result.text[written - 1] == U' ') {
        --written;
    }
    result.text.resize(written);
    return result;
}

std::optional<std::string> ScrambleText(std::u32string_view plain) {
    std::string out;
    out.reserve(plain.size() * 3);
    for (std::size_t k = 0; k < plain.size(); ++k) {
        const auto code = UnicodeToCp1251(plain[k]);
        if (!code) {
            return std::nullopt;
        }
        const auto keyLetter = static_cast<unsigned char>(kScrambleKey[k % kScrambleKey.size()]);
        const int value = *code ^ keyLetter;
        out += static_cast<char>('0' + value / 100);
        out += static_cast<char>('0' + value / 10 % 10);
        out += static_cast<char>('0' + value % 10);
    }
    return out;
}

std::u32string JoinLines(const std::vector<std::u32string>& lines) {
    std::u32string plain;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            plain += U"\r\n";
        }
        plain += lines[i];
    }
    return plain;
}

std::vector<std::u32string> CutLines(std::u32string_view text) {
    // Counted first, so that the list is laid out once and not moved as it grows.
    std::size_t count = 0;
    VisitLines(text, [&count](std::u32string_view, std::size_t) { ++count; });
    std::vector<std::u32string> lines;
    lines.reserve(count);
    VisitLines(text, [&lines](std::u32string_view line, std::size_t) { lines.emplace_back(line); });
    return lines;
}

} // namespace kvarlin
