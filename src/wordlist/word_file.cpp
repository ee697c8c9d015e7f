#include "wordlist/word_file.h"

#include "wordlist/cp1251.h"
#include "wordlist/leading_number.h"

#include <fstream>
#include <iterator>
#include <system_error>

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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::int64_t GroupNumber(std::string_view group) {
    if (group.size() == 3 && IsDigit(group[0]) && IsDigit(group[1]) && IsDigit(group[2])) {
        return (group[0] - '0') * 100 + (group[1] - '0') * 10 + (group[2] - '0');
    }
    return RoundedLeadingNumber(group);
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    return Trim(text);
}
std::u32string_view TrimBlanks(std::u32string_view text) {
    return Trim(text);
}

FileBytes ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        return {{}, ReadProblem::Missing};
    }
    if (std::filesystem::is_directory(status)) {
        return {{}, ReadProblem::IsDirectory};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {{}, ReadProblem::Unreadable};
    }
    FileBytes result;
    result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return {{}, ReadProblem::Unreadable};
    }
    return result;
}

Descrambled DescrambleText(std::string_view text) {
    Descrambled result;
    result.text.reserve(text.size() / 3 + 1);
    for (std::size_t start = 0, group = 0; start < text.size(); start += 3, ++group) {
        const auto keyLetter =
            static_cast<unsigned char>(kScrambleKey[group % kScrambleKey.size()]);
        const std::int64_t number = GroupNumber(text.substr(start, 3));
        // The spec's XOR is on 32-bit integers; numbers outside that range give no code anyway.
        const std::int64_t code = number ^ keyLetter;
        if (code < 0 || code > 255) {
            return {{}, BadGroup{group, start + 1, code}};
        }
        result.text += Cp1251ToUnicode(static_cast<unsigned char>(code));
    }
    const auto end = result.text.find_last_not_of(U' ');
    result.text.erase(end == std::u32string::npos ? 0 : end + 1);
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

std::vector<std::u32string> CutLines(std::u32string_view text) {
    std::vector<std::u32string> lines;
    if (text.empty()) {
        return lines;
    }
    std::size_t start = 0;
    for (;;) {
        const auto pos = text.find(U"\r\n", start);
        if (pos == text.npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, pos - start));
        start = pos + 2;
    }
}

} // namespace kvarlin
