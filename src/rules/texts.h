#pragma once

#include "rules/names.h"
#include "wordlist/word_list_load.h"

#include <cstdint>
#include <string>
#include <string_view>

// The catalogue of every text the player reads: the titles, the three status lines, and
// each box that the rules, the keys and the menu open, with its prompt. The rules, the key
// and menu handlers and the window all take their wording from here, so a text is changed
// here and nowhere else (a text with a number in it is put together in texts.cpp; the
// comment beside it shows it as the player reads it). The scenario files under
// tests/scenarios hold the same texts, as a transcript of what the player saw.
namespace kvarlin {

// --- titles ---
// The game's name, kAppTitle, is in rules/names.h, which the sound module includes too.
// The title of every box but the input box of a move.
inline constexpr char32_t kBoxTitle[] = U"Игра";

// --- the window ---
std::u32string WindowCaption(); // «"Кварлин слов"»
inline constexpr char32_t kNewWordButton[] = U"новое слово";
inline constexpr char32_t kMoveButton[] = U"ход";
inline constexpr char32_t kSayWordButton[] = U"скажу слово";
inline constexpr char32_t kBuyLetterButton[] = U"куплю букву";
inline constexpr char32_t kHelpMenu[] = U"?";
inline constexpr char32_t kAboutItem[] = U"о игре"; // F1
inline constexpr char32_t kKeysItem[] = U"горячие клавиши";
// What a screen reader tells of the menu «?», of a new word after its mask, of the letters
// that an action opened before the mask, and of a move that opened none.
inline constexpr char32_t kHelpMenuName[] = U"Справка";
std::u32string NewWordLengthNote(std::int64_t letters); // «букв: 5»
std::u32string OpenedLettersNote(std::int64_t letters); // «открыто букв: 2»
inline constexpr char32_t kMissNote[] = U"такой буквы нет";
// What a screen reader tells of the word field and the status lines.
inline constexpr char32_t kWordFieldName[] = U"слово";
inline constexpr char32_t kWordFieldDescription[] =
    U"Загаданное слово: открытые буквы и звёздочки на месте ещё не открытых";
inline constexpr char32_t kBucksLineDescription[] = U"буксы";
inline constexpr char32_t kMovesLineDescription[] = U"оставшиеся ходы";
inline constexpr char32_t kRankLineDescription[] = U"звание";
// The buttons of the title bars that the game draws itself (ui/frame/title_bar.cpp), by the
// names a screen reader gives them.
inline constexpr char32_t kMinimiseButton[] = U"свернуть";
inline constexpr char32_t kCloseButton[] = U"закрыть";
// The name of the game's stream in the desktop's sound mixer, kSoundStreamName, is in
// rules/names.h.

// --- the buttons of the boxes ---
inline constexpr char32_t kOkButton[] = U"ОК";
inline constexpr char32_t kYesButton[] = U"Да";
inline constexpr char32_t kNoButton[] = U"Нет";
inline constexpr char32_t kCancelButton[] = U"Отмена";

// --- the status lines, each written in full from its one value ---
std::u32string BucksLineText(std::int32_t bucks);      // «у вас 10 буксов»
std::u32string MovesLineText(std::int16_t moves);      // «ход: 10»
std::u32string RankLineText(std::u32string_view rank); // «играет: новичок»

// --- «новое слово» ---
std::u32string WordLengthText(std::int32_t letters); // «В слове 5 букв»

// --- «ход» ---
inline constexpr char32_t kNoMovesLeftText[] = U"Вы исчерпали количество ходов.";
inline constexpr char32_t kLetterPrompt[] = U"введите букву";
inline constexpr char32_t kLetterTriedText[] = U"эта буква уже использована!";

// --- «скажу слово» ---
inline constexpr char32_t kNoTriesLeftText[] = U"Вы исчерпали количество попыток.";
inline constexpr char32_t kWordPrompt[] = U"Слово";
inline constexpr char32_t kWrongWordText[] = U"Вы ошиблись.";

// --- «куплю букву» ---
inline constexpr char32_t kBankruptText[] = U"Вы банкрот!";
std::u32string LetterPriceQuestion(std::int32_t price); // «Буква стоит 30 буксов.»
inline constexpr char32_t kTooFewBucksText[] = U"У вас не хватает буксов.";
inline constexpr char32_t kPositionPrompt[] = U"какую букву открыть?";
std::u32string PositionBeyondWordText(std::int32_t letters); // «В слове всего 5 букв!»

// --- a solved word and the rank ladder (rules/rank_ladder.h) ---
inline constexpr char32_t kWordSolvedText[] = U"Поздравляю! вы угадали!";
inline constexpr char32_t kStartingRank[] = U"новичок";
inline constexpr char32_t kMasterRank[] = U"мастер";
inline constexpr char32_t kMasterRankText[] = U"Поздравляю! Вы мастер!";
inline constexpr char32_t kExpertRank[] = U"знаток";
inline constexpr char32_t kExpertRankText[] = U"Поздравляю! Вы знаток!";
inline constexpr char32_t kTopRankText[] = U"Поздравляю! Вы стали кварлином слов!";
inline constexpr char32_t kNewGameQuestion[] = U"Новая игра?";

// --- the keys F2, F3 and F5 ---
std::u32string MovesReportText(std::int16_t moves);      // «Ход: 10»
std::u32string BucksReportText(std::int32_t bucks);      // «У вас 10 буксов»
std::u32string RankReportText(std::u32string_view rank); // «Вы новичок!»

// --- the menu «?» ---
inline constexpr char32_t kAboutText[] = U"Угадывайте слова, копите буксы и становитесь кварлином!";
// The box shows each CR LF as one line break.
inline constexpr char32_t kKeysText[] =
    U"f2- ход\r\nf3- буксы\r\nf5- уровень\r\nctrl- переход к текстовому окну";

// --- start-up ---
// The box of a word list `fileName` that cannot serve. `problem` says why: «Не найден файл
// со словами words.dat.» and the rest (empty for a list that was loaded). `whole` is what
// the player reads in the box: the problem, then the folder the game looked in, `folder`,
// and what helps.
struct WordListProblemBox {
    std::u32string problem;
    std::u32string whole;
};
WordListProblemBox WordListProblemBoxTexts(const LoadedWordList& loaded,
                                           std::u32string_view fileName,
                                           std::u32string_view folder);

// --- on standard error, before there is a window to show a box: UTF-8, as written there ---
// The words that a list of the displays tried is put together with, in one language.
struct TriedWords {
    const char* unset;   // «DISPLAY не задан»
    const char* lastAnd; // before the last display tried
};
inline constexpr TriedWords kTriedInRussian = {"не задан", " и "};
inline constexpr TriedWords kTriedInEnglish = {"unset", " and "};
// No display can be reached: «Кварлин слов: окно не открыть: …  Пробовали: X11 (DISPLAY не
// задан) и Wayland (…).», then the same in English; each line ends with a line break.
std::string NoDisplayText(std::string_view triedInRussian, std::string_view triedInEnglish);
inline constexpr char kNoProgramFolderText[] =
    "kvarlin: the kernel does not tell where the program file lies (/proc/self/exe), so its "
    "words.dat cannot be found\n";

// Plain decimal, with a leading "-" for negatives, no leading zeros or blanks.
std::u32string NumberText(std::int64_t value);
// A count in words, in the genitive («кроме пяти последних»), from 1 to 20; a larger one, or
// 0, in digits, which read as well there.
std::u32string GenitiveNumberText(std::size_t value);

// Capital letters, Cyrillic (Ё and the other Windows-1251 capitals too) and Latin, become
// small letters; every other character stays as it is.
std::u32string LowerCyrillicAndLatin(std::u32string_view text);

} // namespace kvarlin
