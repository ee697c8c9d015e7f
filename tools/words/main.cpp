// kvarlin-words: makes, reads and checks the game's word file words.dat.
//   kvarlin-words encode LIST.txt OUT.dat   UTF-8 words, one a line, to the file format
//   kvarlin-words decode IN.dat             the lines of a word file, as UTF-8
//   kvarlin-words check IN.dat              line and band counts, and every problem found
#include "wordlist/utf8.h"
#include "wordlist/word_list_load.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace kvarlin;
namespace fs = std::filesystem;

constexpr int kBadInput = 1;
constexpr int kUsage = 2;

int Usage() {
    std::cerr << "usage: kvarlin-words encode LIST.txt OUT.dat\n"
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

// Writes `bytes` to a new file beside `target` and renames it over the target, so that a
// failure never leaves a partial word file behind. The new file's name is made up and
// created exclusively (mkstemp: O_CREAT | O_EXCL), so no file or link planted beside the
// target is ever opened or followed; a link at the target itself is replaced, not followed.
bool WriteByRenaming(const fs::path& target, const std::string& bytes) {
    std::string name = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        std::cerr << target.string() << ": cannot be written: " << std::strerror(errno) << '\n';
        return false;
    }
    const fs::path temporary = name;
    // mkstemp makes the file for its owner alone; a word file is for every user, as any
    // new file is under the user's umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        ok = wrote > 0;
        done += ok ? static_cast<std::size_t>(wrote) : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        std::cerr << target.string() << ": cannot be written: " << std::strerror(errno) << '\n';
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

int Encode(const fs::path& listPath, const fs::path& outPath) {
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
    std::u32string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find(U'\n');
        std::u32string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == U'\r') {
            line.remove_suffix(1);
        }
        words.emplace_back(line);
        rest = end == rest.npos ? std::u32string_view() : rest.substr(end + 1);
    }
    bool ok = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!ScrambleText(words[i])) {
            std::cerr << listPath.string() << ":" << i + 1
                      << ": a character outside Windows-1251 in \"" << ToUtf8(words[i]) << "\"\n";
            ok = false;
        }
    }
    if (!ok) {
        return kBadInput;
    }
    if (!WriteByRenaming(outPath, *ScrambleText(JoinLines(words)))) {
        return kBadInput;
    }
    return 0;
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

const char* BandName(Band band) {
    switch (band) {
    case Band::Short:
        return "short (3-7 letters)";
    case Band::Medium:
        return "medium (8-10 letters)";
    case Band::Long:
        return "long (11+ letters)";
    }
    return "";
}

int Check(const fs::path& path) {
    LoadedWordList loaded;
    if (!ReadWordFile(path, loaded)) {
        return kBadInput;
    }
    const std::vector<std::u32string>& lines = loaded.list.lines;
    const ListReport& report = loaded.report;
    std::cout << "lines: " << report.lines << '\n';
    std::cout << "drawable lines: " << DrawableLineCount(report.lines) << '\n';
    for (const Band band : kBands) {
        std::cout << "  " << BandName(band) << ": "
                  << report.drawablePerBand[static_cast<std::size_t>(band)] << '\n';
    }
    std::size_t problems = 0;
    const auto problem = [&](std::size_t line, const std::string& what) {
        std::cout << "problem: line " << line + 1 << ": " << what << '\n';
        ++problems;
    };
    if (report.lines < kMinimumLines) {
        std::cout << "problem: " << report.lines << " lines, the game needs at least "
                  << kMinimumLines << '\n';
        ++problems;
    } else {
        for (const Band band : kBands) {
            if (report.drawablePerBand[static_cast<std::size_t>(band)] == 0) {
                std::cout << "problem: no drawable word in the " << BandName(band) << " band\n";
                ++problems;
            }
        }
    }
    if (report.overlongLine) {
        problem(*report.overlongLine, "longer than " + std::to_string(kLongestWord) + " letters");
    }
    std::set<std::u32string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        if (loaded.list.lengths[i] != line.size()) {
            problem(i, "blanks around \"" + ToUtf8(line) + "\"");
        }
        if (!seen.insert(std::u32string(TrimBlanks(line))).second) {
            problem(i, "duplicate \"" + ToUtf8(TrimBlanks(line)) + "\"");
        }
    }
    std::cout << "problems: " << problems << '\n';
    return problems == 0 ? 0 : kBadInput;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "encode") {
        return Encode(args[1], args[2]);
    }
    if (args.size() == 2 && args[0] == "decode") {
        return Decode(args[1]);
    }
    if (args.size() == 2 && args[0] == "check") {
        return Check(args[1]);
    }
    return Usage();
}
