/*
 * Puts together the texts that have a changing part, such as a number, a rank, a file name or a
 * folder, and turns capitals into small letters so that tried letters can be compared. The
 * functions keep no state: each builds a new string from its arguments and fixed constants, so
 * they may be called in any order. Numbers become digits in NumberText, sizes reaching it through
 * Count. For a word list that cannot serve, WordListProblemBoxTexts picks one sentence by the kind
 * of problem and sets it into the longer text of the box.
 */
#include "rules/texts.h"

#include "base/utf8.h"
#include "rules/game_numbers.h"

namespace kvarlin {
namespace {

std::u32string Count(std::size_t value) {
    return NumberText(static_cast<std::int64_t>(value));
}

std::u32string ReadProblemText(ReadProblem problem, std::u32string_view fileName) {
    const std::u32string file(fileName);
    switch (problem) {
    case ReadProblem::Missing:
        return U"Не найден файл со словами " + file + U".";
    case ReadProblem::TooLarge:
        // The shift by 20 divides the limit in bytes by 1048576 and drops the remainder, so a
        // limit of 3145728 bytes would read as 3.
        return U"Файл со словами " + file + U" слишком велик: в нём больше " +
               Count(kLargestWordFile >> 20) + U" МБ.";
    case ReadProblem::IsDirectory:
        return U"Файл со словами " + file + U" не читается: на его месте папка.";
    // Both cases leave the switch for the general sentence below it, so this function never
    // returns an empty text.
    case ReadProblem::Unreadable:
    case ReadProblem::None:
        break;
    }
    return U"Файл со словами " + file + U" не читается.";
}

// Which group of the file is broken helps whoever made the file (kvarlin-words check tells
// it), not the player.
std::u32string BadGroupText(std::u32string_view fileName) {
    return U"Файл со словами " + std::u32string(fileName) +
           U" испорчен: его нельзя прочитать как список слов.";
}

// «от N до M букв», or «от N букв и длиннее» for a band without a longest length: the
// band's lengths as the draw knows them.
std::u32string BandText(Band band) {
    const BandLengths lengths = kWordDraw.LengthsOf(band);
    if (lengths.most == kNoLongest) {
        return U"от " + Count(lengths.least) + U" букв и длиннее";
    }
    return U"от " + Count(lengths.least) + U" до " + Count(lengths.most) + U" букв";
}

// `lines` serves only the TooFewLines sentence. The limits come from kWordDraw, the same rules the
// draw follows, so the text changes along with them. A verdict without a fault gives an empty
// string.
std::u32string ListFaultText(const ListVerdict& verdict, std::size_t lines,
                             std::u32string_view fileName) {
    const std::u32string file(fileName);
    switch (verdict.fault) {
    case ListFault::TooFewLines:
        return U"В файле со словами " + file + U" строк: " + Count(lines) +
               U", а нужно не меньше " + Count(kWordDraw.MinimumLines()) + U".";
    case ListFault::EmptyBand:
        return U"В файле со словами " + file + U" нет ни одного слова " + BandText(verdict.band) +
               U" среди строк, которые могут выпасть (все, кроме " +
               GenitiveNumberText(kWordDraw.undrawnLines) + U" последних).";
    case ListFault::OverlongWord:
        return U"В файле со словами " + file + U" строка " + Count(verdict.line + 1) +
               U" длиннее " + Count(kWordDraw.longestWord) + U" букв.";
    case ListFault::None:
        break;
    }
    return {};
}

} // namespace

std::u32string NumberText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    // std::to_string gives only ASCII digits and a minus sign, and these have the same values in
    // UTF-32, so copying char by char is enough: -12 becomes U"-12".
    return {digits.begin(), digits.end()};
}

std::u32string GenitiveNumberText(std::size_t value) {
    static constexpr const char32_t* kWords[] = {
        U"одного",      U"двух",       U"трёх",         U"четырёх",      U"пяти",
        U"шести",       U"семи",       U"восьми",       U"девяти",       U"десяти",
        U"одиннадцати", U"двенадцати", U"тринадцати",   U"четырнадцати", U"пятнадцати",
        U"шестнадцати", U"семнадцати", U"восемнадцати", U"девятнадцати", U"двадцати",
    };
    // Testing for at least 1 first keeps 0 from wrapping round in `value - 1`. A value of 5 takes
    // kWords[4], «пяти», while 21 is past the table and comes out as digits.
    if (value >= 1 && value <= std::size(kWords)) {
        return kWords[value - 1];
    }
    return Count(value);
}

std::u32string WindowCaption() {
    return U"\"" + std::u32string(kAppTitle) + U"\"";
}

// The number stands after the colon, so «букв» keeps one form for 1 as well as for 5.
std::u32string NewWordLengthNote(std::int64_t letters) {
    return U"букв: " + NumberText(letters);
}

std::u32string OpenedLettersNote(std::int64_t letters) {
    return U"открыто букв: " + NumberText(letters);
}

// A negative amount keeps its sign: -5 gives «у вас -5 буксов».
std::u32string BucksLineText(std::int32_t bucks) {
    return U"у вас " + NumberText(bucks) + U" буксов";
}

std::u32string MovesLineText(std::int16_t moves) {
    return U"ход: " + NumberText(moves);
}

std::u32string RankLineText(std::u32string_view rank) {
    return U"играет: " + std::u32string(rank);
}

std::u32string WordLengthText(std::int32_t letters) {
    return U"В слове " + NumberText(letters) + U" букв";
}

std::u32string LetterPriceQuestion(std::int32_t price) {
    return U"Буква стоит " + NumberText(price) + U" буксов.";
}

std::u32string PositionBeyondWordText(std::int32_t letters) {
    return U"В слове всего " + NumberText(letters) + U" букв!";
}

std::u32string MovesReportText(std::int16_t moves) {
    return U"Ход: " + NumberText(moves);
}

std::u32string BucksReportText(std::int32_t bucks) {
    return U"У вас " + NumberText(bucks) + U" буксов";
}

std::u32string RankReportText(std::u32string_view rank) {
    return U"Вы " + std::u32string(rank) + U"!";
}

WordListProblemBox WordListProblemBoxTexts(const LoadedWordList& loaded,
                                           std::u32string_view fileName,
                                           std::u32string_view folder) {
    WordListProblemBox box;
    switch (loaded.problem) {
    case LoadProblem::Unread:
        box.problem = ReadProblemText(loaded.read, fileName);
        break;
    case LoadProblem::BadGroup:
        box.problem = BadGroupText(fileName);
        break;
    case LoadProblem::CannotServe:
        box.problem = ListFaultText(loaded.verdict, loaded.report.lines, fileName);
        break;
    case LoadProblem::None:
        // Returning here leaves both texts empty; the other cases go on to build `whole` around
        // the problem sentence.
        return box;
    }
    box.whole = box.problem + U"\r\n\r\nИгра ищет список слов words.dat в своей папке:\r\n" +
                std::u32string(folder) +
                U"\r\n\r\nПереустановите игру, чтобы вернуть её список слов,\r\n"
                U"или положите свой список в копию папки игры (как — в «man kvarlin»).";
    return box;
}

std::string NoDisplayText(std::string_view triedInRussian, std::string_view triedInEnglish) {
    // ToUtf8 comes first because its std::string lets the literals after it be joined with +.
    return ToUtf8(kAppTitle) +
           ": окно не открыть: нет ни одного дисплея, к которому можно подключиться.\n"
           "  Пробовали: " +
           std::string(triedInRussian) +
           ".\nKvarlin of Words: cannot open its window: no display could be reached.\n"
           "  Tried: " +
           std::string(triedInEnglish) + ".\n";
}

std::u32string LowerCyrillicAndLatin(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out) {
        if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) {
            // One offset serves both alphabets: A, U+0041, becomes U+0061, and А, U+0410, becomes
            // U+0430. Each character is replaced by exactly one other, so the text keeps its
            // length.
            c += 0x20;
        } else if (c >= U'Ѐ' && c <= U'Џ') { // Ё, Ђ, Є, І, Ў ... lie 0x50 below their small forms
            // Ё, U+0401, becomes U+0451. This range ends at U+040F, right before А, so no letter
            // is shifted twice.
            c += 0x50;
        } else if (c == U'Ґ') {
            // Ґ, U+0490, has its small form right after it, at U+0491, so neither offset above
            // would fit.
            c = U'ґ';
        }
    }
    return out;
}

} // namespace kvarlin
