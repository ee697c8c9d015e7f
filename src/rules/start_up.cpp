#include "rules/game.h"
#include "rules/texts.h"
#include "wordlist/word_list_load.h"

#include <limits>
#include <utility>

namespace kvarlin {
namespace {

constexpr char32_t kWordFileName[] = U"words.dat";

std::u32string Count(std::size_t value) {
    return Decimal(static_cast<std::int64_t>(value));
}

std::u32string ReadProblemText(ReadProblem problem) {
    const std::u32string file = kWordFileName;
    switch (problem) {
    case ReadProblem::Missing:
        return U"Не найден файл со словами " + file + U".";
    case ReadProblem::TooLarge:
        return U"Файл со словами " + file + U" слишком велик: в нём больше " +
               Count(kLargestWordFile >> 20) + U" МБ.";
    case ReadProblem::IsDirectory:
        return U"Файл со словами " + file + U" не читается: на его месте папка.";
    case ReadProblem::Unreadable:
    case ReadProblem::None:
        break;
    }
    return U"Файл со словами " + file + U" не читается.";
}

// «от 3 до 7 букв», «от 11 букв и длиннее»: the band's lengths as the draw knows them.
std::u32string BandText(Band band) {
    const BandLengths lengths = LengthsOf(band);
    if (lengths.most == std::numeric_limits<std::size_t>::max()) {
        return U"от " + Count(lengths.least) + U" букв и длиннее";
    }
    return U"от " + Count(lengths.least) + U" до " + Count(lengths.most) + U" букв";
}

std::u32string ListFaultText(const ListVerdict& verdict, std::size_t lines) {
    const std::u32string file = kWordFileName;
    switch (verdict.fault) {
    case ListFault::TooFewLines:
        return U"В файле со словами " + file + U" строк: " + Count(lines) +
               U", а нужно не меньше " + Count(kMinimumLines) + U".";
    case ListFault::EmptyBand:
        return U"В файле со словами " + file + U" нет ни одного слова " + BandText(verdict.band) +
               U" среди строк, которые могут выпасть (все, кроме пяти последних).";
    case ListFault::OverlongWord:
        return U"В файле со словами " + file + U" строка " + Count(verdict.line + 1) +
               U" длиннее " + Count(kLongestWord) + U" букв.";
    case ListFault::None:
        break;
    }
    return {};
}

} // namespace

void Game::Load() {
    if (!host_.ClaimOnlyCopy()) {
        EndProgram(0);
        return;
    }
    view_.SetColour(Element::Window, ColourPart::Background, 128, 128, 128);
    view_.SetColour(Element::Window, ColourPart::Text, 0, 255, 0);
    view_.SetColour(Element::Field, ColourPart::Background, 128, 128, 128);
    for (const Element label : {Element::Label1, Element::Label2, Element::Label3}) {
        view_.SetColour(label, ColourPart::Background, 128, 128, 128);
        view_.SetColour(label, ColourPart::Text, 0, 255, 0);
    }
    view_.SetFieldFont(14, true);
    HideWordAndResetCounters();
    LoadWordList();
}

// No word: the field and the move button hidden and disabled; the counters back at what
// a game starts with, and the three status lines that show them.
void Game::HideWordAndResetCounters() {
    view_.EnableField(false);
    view_.ShowField(false);
    view_.ShowMoveButton(false);
    view_.EnableMoveButton(false);
    state_.movesLeft = kMovesPerWord;
    state_.sayAttempts = 0;
    state_.solvedCount = 0;
    state_.rankCounter = 0;
    state_.rank = kStartingRank;
    state_.bucks = kStartingBucks;
    view_.WriteBucksLine(state_.bucks);
    view_.WriteMovesLine(state_.movesLeft);
    view_.WriteRankLine(state_.rank);
}

// A missing or broken list would end the game at the first draw (or never let a draw
// end), so start-up says what is wrong with it and ends instead; it creates no file.
void Game::LoadWordList() {
    LoadedWordList loaded = LoadWordFile(host_.ProgramDirectory() / kWordFileName);
    switch (loaded.problem) {
    case LoadProblem::None:
        state_.wordList = std::move(loaded.list);
        return;
    case LoadProblem::Unread:
        view_.Message(ReadProblemText(loaded.read));
        break;
    case LoadProblem::BadGroup:
        view_.Message(U"Файл со словами " + std::u32string(kWordFileName) + U" испорчен: группа " +
                      Decimal(static_cast<std::int64_t>(loaded.badGroup.group) + 1) + U" (с " +
                      Decimal(static_cast<std::int64_t>(loaded.badGroup.firstByte)) +
                      U"-го знака) не даёт ни одной буквы.");
        break;
    case LoadProblem::CannotServe:
        view_.Message(ListFaultText(loaded.verdict, loaded.report.lines));
        break;
    }
    EndProgram(1);
}

void Game::StartNewGame() {
    HideWordAndResetCounters();
}

} // namespace kvarlin
