// kvarlin-words: makes, reads and checks the game's word file words.dat.
//   kvarlin-words encode [--force] LIST.txt OUT.dat
//                                           UTF-8 words, one a line, to the file format
//   kvarlin-words decode IN.dat             the lines of a word file, as UTF-8
//   kvarlin-words check IN.dat              line and band counts, and every problem found
#include "base/regular_file.h"
#include "list_problems.h"
#include "replace_file.h"
#include "rules/game_numbers.h"
#include "shown_text.h"
#include "source_list.h"
#include "word_file_report.h"
#include "wordlist/word_file.h"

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

std::string Named(const fs::path& path) {
    return ShownBytes(path.native());
}

// The whole file at `path`, read the one way the game reads its files (looked at first,
// never blocking), under the game's own limit on a word file; says why when it cannot.
// `status` is what fstat told of the file that was read.
bool ReadBytes(const fs::path& path, std::string& bytes, struct stat& status) {
    const RegularFile file(path, kLargestWordFile);
    switch (file.Problem()) {
    case OpenProblem::None:
        break;
    case OpenProblem::Missing:
        std::cerr << Named(path) << ": no such file\n";
        return false;
    case OpenProblem::IsDirectory:
        std::cerr << Named(path) << ": is a folder\n";
        return false;
    case OpenProblem::TooLarge:
        std::cerr << Named(path) << ": larger than " << (kLargestWordFile >> 20)
                  << " MiB, too large for a word list\n";
        return false;
    case OpenProblem::NotRegular: {
        // Looked at again only to name it; nothing of it is opened.
        const LookedAtFile looked(path, kLargestWordFile);
        std::cerr << Named(path) << ": is " << KindOf(looked.Status().st_mode)
                  << ", not a regular file; only a file is read\n";
        return false;
    }
    case OpenProblem::Unreadable:
        std::cerr << Named(path) << ": cannot be read\n";
        return false;
    }
    if (!file.ReadAll(bytes)) {
        std::cerr << Named(path) << ": cannot be read\n";
        return false;
    }
    status = file.Status();
    return true;
}

void SayAll(const fs::path& path, const std::vector<std::string>& said, std::size_t count,
            const char* lead) {
    for (const std::string& one : said) {
        std::cerr << Named(path) << lead << one << '\n';
    }
    if (count > said.size()) {
        std::cerr << Named(path) << ": " << count - said.size() << " more like these\n";
    }
}

int Encode(const fs::path& listPath, const fs::path& outPath, bool force) {
    std::string bytes;
    struct stat status {};
    if (!ReadBytes(listPath, bytes, status)) {
        return kBadInput;
    }
    const SourceScan scan = ScanSourceList(bytes);
    if (scan.errorCount > 0) {
        SayAll(listPath, scan.errors, scan.errorCount, ":");
        std::cerr << Named(outPath) << ": not written\n";
        return kBadInput;
    }
    // The file as the game will read it: a list that it would refuse, or that holds a
    // word no player can type, is not written unless asked for (a test's list).
    std::vector<std::string> refusals = SizeRefusalOf(scan.fileSize);
    for (std::string& refusal : RefusalsOf(scan.report)) {
        refusals.push_back(std::move(refusal));
    }
    if (!force && (!refusals.empty() || scan.untypableCount > 0)) {
        SayAll(listPath, refusals, refusals.size(), ": the game would refuse this list: ");
        SayAll(listPath, scan.untypable, scan.untypableCount, ":");
        std::cerr << Named(outPath) << ": not written (--force writes it all the same)\n";
        return kBadInput;
    }
    const auto content = [&bytes](const FileSink& sink) { return WriteWordFile(bytes, sink); };
    return ReplaceFile(outPath, content, SourceFile{status.st_dev, status.st_ino}, force)
               ? 0
               : kBadInput;
}

// A word file's text, or says why there is none.
bool ReadWordFile(const fs::path& path, WordFileText& file) {
    std::string bytes;
    struct stat status {};
    if (!ReadBytes(path, bytes, status)) {
        return false;
    }
    file = DescrambleWordFile(std::move(bytes));
    if (file.bad) {
        std::cerr << Named(path) << ": group " << file.bad->group + 1 << " (at byte "
                  << file.bad->firstByte << ") gives code " << file.bad->code
                  << ", which is no character (0-255)\n";
        return false;
    }
    return true;
}

int Decode(const fs::path& path) {
    WordFileText file;
    if (!ReadWordFile(path, file)) {
        return kBadInput;
    }
    WriteLines(file, std::cout);
    std::cout.flush();
    return std::cout ? 0 : kBadInput;
}

int Check(const fs::path& path) {
    WordFileText file;
    if (!ReadWordFile(path, file)) {
        return kBadInput;
    }
    const ListReport report = SurveyOf(file);
    std::cout << "lines: " << report.lines << '\n';
    std::cout << "drawable lines: " << kWordDraw.DrawableLineCount(report.lines) << '\n';
    for (const Band band : kBands) {
        std::cout << "  " << BandName(band) << ": "
                  << report.drawablePerBand[static_cast<std::size_t>(band)] << '\n';
    }
    const std::size_t count = ReportProblems(file, report, [](const std::string& problem) {
        std::cout << "problem: " << problem << '\n';
    });
    std::cout << "problems: " << count << '\n';
    std::cout.flush();
    return count == 0 ? 0 : kBadInput;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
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
