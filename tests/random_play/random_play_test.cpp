// Ten thousand seeded random sessions through the rules: clicks, replies of every kind,
// yes and no, keys and menu boxes. After every step the state must still obey what the
// rules promise, and every purse change must be one that the step's action can make.
#include "keyboard_menu/keyboard.h"
#include "keyboard_menu/keys.h"
#include "keyboard_menu/menu_boxes.h"
#include "rules/game.h"
#include "rules/game_numbers.h"
#include "rules/texts.h"
#include "support/ignored_keys.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "support/recording_cues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kvarlin {
namespace {

// Keys that no handler reads.
using quiet::kKeyDown;
using quiet::kKeyEnd;
using quiet::kKeyF1;
using quiet::kKeyHome;
using quiet::kKeyUp;

// Each session is built from its own seed, 1 to 10000, so a failure can be played again from the
// seed in its message without the sessions before it.
constexpr int kSessions = 10000;
// Also the shortest length of a long session: short ones take 1 to 60 steps, long ones 60 to 600.
constexpr int kMostStepsPerSession = 60;
constexpr int kMostStepsPerLongSession = 600;
// Far above what any action needs; reaching them means an action does not end.
constexpr int kMostBoxesPerAction = 10000;
constexpr std::uint64_t kMostDrawsPerAction = 1000000;

// Every band has words among the lines that can come up; blank-padded, capitalised, ё and
// repeated letters, and a few lines under 3 letters that end a draw early. The last five
// lines never come up.
const std::vector<std::u32string> kWords = {U"кот",
                                            U"дом",
                                            U"  сад ",
                                            U"лес",
                                            U"мир",
                                            U"окно",
                                            U"молоко",
                                            U"Ёлка",
                                            U"ёж",
                                            U"",
                                            U"река",
                                            U"берег",
                                            U"   ",
                                            U"книга",
                                            U"карандаш",
                                            U"переулок",
                                            U"самолёт",
                                            U"телефон",
                                            U"Аа",
                                            U"дорога",
                                            U"черепаха",
                                            U"подсолнух",
                                            U"колокольчик",
                                            U"воспитатель",
                                            U"электричество",
                                            U"путешественник",
                                            U"достопримечательность",
                                            U"Москва",
                                            U"мама",
                                            U"ааааааааааа",
                                            U"рододендрон",
                                            U"фотоаппарат",
                                            U"краснодеревщик",
                                            U"газета",
                                            U"я",
                                            U"хвост",
                                            U"хвостик",
                                            U"конец",
                                            U"пятая",
                                            U"последняя"};

// Works by code point: а to я and А to Я are two runs in the same order, so the offset from а is
// added to А. ё lies outside that run in Unicode and needs its own branch. Other characters, such
// as digits, blanks and Latin letters, come back as they were.
std::u32string Upper(std::u32string text) {
    for (char32_t& c : text) {
        if (c >= U'а' && c <= U'я') {
            c = static_cast<char32_t>(c - U'а' + U'А');
        } else if (c == U'ё') {
            c = U'Ё';
        }
    }
    return text;
}

// Answers every box at random. It sees the state only to make replies that matter: letters
// of the word in play, the word itself, its positions.
class RandomView final : public View {
public:
    // The engine belongs to the session, which picks its steps through this view. Steps and
    // replies therefore share one stream, and an added or removed Pick shifts every later choice
    // of the same seed.
    explicit RandomView(std::mt19937& engine) : engine_(engine) {}
    // The state of the game that this view answers for, made after the view.
    void Watch(const GameState& state) { state_ = &state; }

    void WriteBucksLine(std::int32_t) override {}
    void WriteMovesLine(std::int16_t) override {}
    void WriteRankLine(std::u32string_view) override {}
    std::u32string ReadField() override { return field; }
    void WriteField(std::u32string_view text) override { field = text; }
    bool IsFieldVisible() override { return fieldVisible; }
    void ShowField(bool shown) override { fieldVisible = shown; }
    void EnableField(bool enabled) override { fieldEnabled = enabled; }
    // EXPECT records the failure and lets the action go on; Play stops the session once the step
    // has returned.
    void FocusField() override { EXPECT_TRUE(fieldVisible) << "focus to a hidden field"; }
    // The first number lies between 0 and the field's length, the second between 0 and the first.
    // For a field of 5 characters that could be {3, 0} or {3, 3}, but not {3, 4}; an empty field
    // gives {0, 0}.
    Caret ReadCaret() override {
        const auto most = static_cast<std::int32_t>(field.size());
        const std::int32_t end = Pick(0, most);
        return {end, Pick(0, end)};
    }
    void ShowMoveButton(bool shown) override { moveVisible = shown; }
    void EnableMoveButton(bool enabled) override { moveEnabled = enabled; }
    void Message(std::u32string_view) override { Box(); }
    void MessageWithHelp(std::u32string_view, std::u32string_view) override { Box(); }
    Answer Ask(std::u32string_view text) override {
        Box();
        if (text == kNewGameQuestion) {
            // The count has to be noted while the question is open: after a Yes the new game puts
            // it back to 0 before PlayOne can look.
            topRankQuestions.push_back(state_->solvedCount);
            lastNewGameAnswer = Chance(70) ? Answer::Yes : Answer::No;
            return lastNewGameAnswer;
        }
        return Chance(80) ? Answer::Yes : Answer::No;
    }
    // The prompt decides which kind of reply would make sense, and the rest of the time AnyReply
    // sends something that may not fit. Any prompt other than those for a position and a word is
    // taken to ask for a letter.
    std::u32string Input(std::u32string_view prompt, InputTitle) override {
        Box();
        if (prompt == kPositionPrompt) {
            return Chance(60) ? PositionReply() : AnyReply();
        }
        if (prompt == kWordPrompt) {
            return Chance(40) ? state_->word : AnyReply();
        }
        return Chance(55) ? LetterOfWord() : AnyReply();
    }
    void Beep() override { ++beeps; }
    void SetColour(Element, ColourPart, int, int, int) override {}
    void SetFieldFont(double, bool) override {}

    // Both ends are included, and least must not exceed most, or the distribution's behaviour is
    // undefined. Callers that pick from a size subtract 1 and first make sure that there is
    // something to pick from.
    int Pick(int least, int most) {
        return std::uniform_int_distribution<int>(least, most)(engine_);
    }
    // Pick gives 1 to 100, so Chance(5) is true for the five values 1 to 5, Chance(0) would be
    // false for all of them and Chance(100) true.
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    // The field and the four flags hold what the game last told the view. The session reads them
    // both to decide whether a click or key is possible and to check the result.
    std::u32string field;
    bool fieldVisible = false;
    bool fieldEnabled = false;
    bool moveVisible = false;
    bool moveEnabled = false;
    int boxes = 0;
    int beeps = 0;
    std::vector<std::int16_t> topRankQuestions;
    // Has a meaning for a step only when topRankQuestions is not empty, since PlayOne clears the
    // questions before each step but leaves this answer standing.
    Answer lastNewGameAnswer = Answer::Yes;

private:
    // Counts the boxes of one action; PlayOne sets the count back to 0 before each step. Whatever
    // opens a box and waits for the player must call this, or a loop around that box would go
    // unnoticed.
    void Box() {
        ++boxes;
        if (boxes > kMostBoxesPerAction) {
            ADD_FAILURE() << "an action keeps opening boxes";
            // ADD_FAILURE only records the failure and returns, which would hand control back to
            // the looping action. Ending the process is what breaks the loop.
            std::abort();
        }
    }
    std::u32string LetterOfWord() {
        // Before a word is drawn the upper end of the range below would be -1, so a fixed letter
        // stands in.
        if (state_->word.empty()) {
            return U"а";
        }
        const auto at =
            static_cast<std::size_t>(Pick(0, static_cast<int>(state_->word.size()) - 1));
        return state_->word.substr(at, 1);
    }
    // Cases 0 to 4 come up once in eight each, the plain position in the other three. For a word
    // of 5 letters they can give "0", "-12", "6" to "8", "3.5" and "  3abc". max(1, length) keeps
    // the range valid while wordLen is still 0.
    std::u32string PositionReply() {
        const int length = state_->wordLen;
        switch (Pick(0, 7)) {
        case 0:
            return U"0";
        case 1:
            return U"-" + NumberText(Pick(1, 40));
        case 2:
            return NumberText(length + Pick(1, 3));
        case 3:
            return NumberText(Pick(1, std::max(1, length))) + U".5";
        case 4:
            return U"  " + NumberText(Pick(1, std::max(1, length))) + U"abc";
        default:
            return NumberText(Pick(1, std::max(1, length)));
        }
    }
    // Twelve kinds of reply with equal chances: empty, capitalised, too long, padded with a blank,
    // a number, a Latin letter and so on. Some can still be right, for instance when the random
    // letter of case 3 is in the word, so the checks rely on what the game did, not on which reply
    // was sent.
    std::u32string AnyReply() {
        switch (Pick(0, 11)) {
        case 0:
            return U"";
        case 1:
            return Upper(LetterOfWord());
        case 2:
            return LetterOfWord() + LetterOfWord();
        case 3:
            // Offsets 0 to 31 cover the 32 letters from а to я; ё is not among them.
            return std::u32string(1,
                                  static_cast<char32_t>(U'а' + static_cast<char32_t>(Pick(0, 31))));
        case 4:
            return NumberText(Pick(-5, 40));
        case 5:
            // Thirty digits, more than a 64-bit integer can hold, so that number parsing meets a
            // value out of range.
            return U"999999999999999999999999999999";
        case 6:
            return U" ";
        case 7:
            return U" " + LetterOfWord();
        case 8:
            return Upper(state_->word);
        case 9:
            return state_->word + U" ";
        case 10:
            return U"z";
        default:
            return U"-99999999999999999999.5";
        }
    }

    std::mt19937& engine_;
    // Null until Watch is called. The game needs the view when it is built, so the state can only
    // be handed over afterwards, and that must happen before the first question or input box.
    const GameState* state_ = nullptr;
};

// What a rank counter and a rank must be after `solved` words of a game (0 to 17). Worked
// out by hand from the ladder's steps and written out here on purpose, not read from
// rules/rank_ladder.h, so that a change to the ladder shows here.
std::int16_t CounterFor(std::int16_t solved) {
    // The counter skips a value at the 5th and at the 11th word: 4 words give 4, 5 give 6, 10 give
    // 11, 11 give 13 and 17 give 19.
    return static_cast<std::int16_t>(solved <= 4 ? solved
                                                 : (solved <= 10 ? solved + 1 : solved + 2));
}
std::u32string RankFor(std::int16_t solved) {
    // The rank changes at the same two words at which the counter skips, the 5th and the 11th.
    return solved <= 4 ? U"новичок" : (solved <= 10 ? U"мастер" : U"знаток");
}

// What a player can do in one step. A new value needs a share of the rolls in ChooseStep, a case
// in PlayOne, a name in StepName and, if it may move the purse, a case in CheckPurse, whose
// default expects no change.
enum class Step { NewWord, Move, Say, Buy, WindowKey, FieldKey, Menu, Close };

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// Step without a name.
const char* StepName(Step step) {
    switch (step) {
    case Step::NewWord:
        return "NewWord";
    case Step::Move:
        return "MakeMove";
    case Step::Say:
        return "SayWord";
    case Step::Buy:
        return "BuyLetter";
    case Step::WindowKey:
        return "window key";
    case Step::FieldKey:
        return "field key";
    case Step::Menu:
        return "menu box";
    case Step::Close:
        return "Unload";
    }
    return "?";
}

// Sums over all sessions, which share one Tally by reference. The test reads it at the end to see
// that the rare paths were reached.
struct Tally {
    long steps = 0;
    long solved = 0;
    long bankruptcies = 0;
    long topRanks = 0;
    long newGames = 0;
    long earlyEnds = 0;
    long purchases = 0;
};

// The program around the game: the folder of the list, and the one end it may be asked for.
class RandomHost final : public Host {
public:
    explicit RandomHost(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::filesystem::path ProgramDirectory() override { return dir_; }
    bool ClaimOnlyCopy() override { return true; }
    // Records the request and returns, so the action runs to its end and PlayOne can compare this
    // flag with what the game says of itself.
    void EndProgram(int exitStatus) override {
        EXPECT_FALSE(ended) << "the program ended twice";
        ended = true;
        endStatus = exitStatus;
    }
    bool ended = false;
    // Starts at a value other than the 0 that PlayOne expects.
    int endStatus = -1;

private:
    std::filesystem::path dir_;
};

// One game from Load to its end or its last step, with its own engine, view, host and cues. Only
// the tally and the program folder are shared with other sessions.
class Session {
public:
    // The seed goes into two separate generators, so a change in how many draws the rules make
    // does not by itself shift the stream behind steps and replies.
    Session(unsigned seed, const std::filesystem::path& dir, Tally& tally)
        : engine_(seed), random_(seed), view_(engine_), host_(dir),
          game_(view_, host_, cues_, random_), tally_(tally), seed_(seed) {
        // The view keeps this address for the whole session, so State() must go on referring to
        // the same object, through new games too.
        view_.Watch(game_.State());
    }

    // The ASSERT macros return only from the function they stand in, so a failure inside PlayOne
    // or its checks does not stop this loop by itself; the test at its end does.
    void Play() {
        game_.Load();
        ASSERT_FALSE(game_.Ended()) << "the list was refused";
        // Blank and very short lines must be kept as well, so the count is compared with the whole
        // of kWords.
        ASSERT_EQ(game_.State().wordList.lines.size(), kWords.size());
        // No step has been played yet; the Step passed here serves just to fill the failure text.
        CheckState("Load", Step::WindowKey);
        // Most sessions are short; one in twenty is long enough to reach the top rank.
        const int steps = view_.Chance(5)
                              ? view_.Pick(kMostStepsPerSession, kMostStepsPerLongSession)
                              : view_.Pick(1, kMostStepsPerSession);
        for (int i = 0; i < steps && !game_.Ended() && !host_.ended; ++i) {
            PlayOne(i);
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) {
                return;
            }
        }
    }

private:
    // Once the whole word is showing, four times in five the next step is a new word. That helps
    // long sessions to the 18 solved words that bring the new-game question. In the other cases
    // the roll below decides.
    Step ChooseStep() {
        // A player who has solved a word mostly asks for the next one.
        if (!view_.field.empty() && view_.field == game_.State().word && view_.Chance(80)) {
            return Step::NewWord;
        }
        // Out of 1000: 150 new words, 370 moves, 120 said words, 210 purchases, 70 window keys, 50
        // field keys, 29 menu boxes and 1 close. The limits are running sums, so widening one
        // step's share takes from the step after it unless the later limits move too.
        const int roll = view_.Pick(1, 1000);
        if (roll <= 150)
            return Step::NewWord;
        if (roll <= 520)
            return Step::Move;
        if (roll <= 640)
            return Step::Say;
        if (roll <= 850)
            return Step::Buy;
        if (roll <= 920)
            return Step::WindowKey;
        if (roll <= 970)
            return Step::FieldKey;
        if (roll <= 999)
            return Step::Menu;
        return Step::Close;
    }

    std::uint16_t ChooseKey() {
        static constexpr std::array<std::uint16_t, 12> kKeys = {
            kKeyCtrl,  kKeyF1,   kKeyF2,  kKeyF3, kKeyF5,   kKeyLeft,
            kKeyRight, kKeyHome, kKeyEnd, kKeyUp, kKeyDown, 65};
        // Esc ends the program; it comes up rarely so that sessions get somewhere.
        if (view_.Chance(1)) {
            return kKeyEsc;
        }
        return kKeys[static_cast<std::size_t>(view_.Pick(0, static_cast<int>(kKeys.size()) - 1))];
    }

    // Takes a picture of the game, clears the per-step records, performs one action and then
    // checks what changed. The first checks concern whether the program ended, then come the
    // purse, the solved count and, for a game still running, the whole state.
    void PlayOne(int index) {
        const Step step = ChooseStep();
        // A copy, because the comparisons below need the old values after the action has changed
        // the state.
        const GameState before = game_.State();
        const std::u32string fieldBefore = view_.field;
        const bool visibleBefore = view_.fieldVisible;
        // From here to the draws, the records are emptied so that what they hold afterwards
        // belongs to this action alone.
        cues_.played.clear();
        view_.boxes = 0;
        view_.topRankQuestions.clear();
        random_.draws = 0;
        bool escape = false;
        step_ = index;

        switch (step) {
        case Step::NewWord:
            game_.NewWord();
            break;
        case Step::Move:
            // The move button can only be clicked while it is shown and enabled.
            if (view_.moveVisible && view_.moveEnabled) {
                game_.MakeMove();
            }
            break;
        case Step::Say:
            game_.SayWord();
            break;
        case Step::Buy:
            game_.BuyLetter();
            break;
        case Step::WindowKey: {
            const std::uint16_t key = ChooseKey();
            escape = key == kKeyEsc;
            WindowKeyDown(game_, view_, key);
            break;
        }
        case Step::FieldKey:
            // With the field hidden or disabled the step does nothing; it still counts and goes
            // through the same checks.
            if (view_.fieldVisible && view_.fieldEnabled) {
                FieldKeyDown(game_.State(), view_, view_.Chance(50) ? kKeyLeft : kKeyRight);
            }
            break;
        case Step::Menu:
            if (view_.Chance(50)) {
                ShowAboutBox(view_);
            } else {
                ShowKeysBox(view_);
            }
            break;
        case Step::Close:
            game_.Unload();
            break;
        }
        ++tally_.steps;
        ASSERT_LE(random_.draws, kMostDrawsPerAction) << Where(step) << "a draw does not end";

        const GameState& after = game_.State();
        const bool ended = host_.ended;
        // The game and the program around it agree that it has ended.
        ASSERT_EQ(game_.Ended(), ended) << Where(step);
        const bool topRank = !view_.topRankQuestions.empty();
        // The question ends in a new game or in the end of the program, so asked and not ended
        // means restarted. Should the program end after a Yes, the check of the permitted endings
        // below fails.
        const bool restarted = topRank && !ended;

        // The program ends only by Esc, closing the window or No to a new game.
        if (ended) {
            ASSERT_EQ(host_.endStatus, 0) << Where(step);
            const bool allowed =
                escape || step == Step::Close || (topRank && view_.lastNewGameAnswer == Answer::No);
            ASSERT_TRUE(allowed) << Where(step) << "the program ended on its own";
        } else {
            ASSERT_FALSE(escape || step == Step::Close) << Where(step) << "did not end";
        }
        if (topRank) {
            ++tally_.topRanks;
            ASSERT_EQ(view_.topRankQuestions.size(), 1u) << Where(step);
            ASSERT_EQ(view_.topRankQuestions.front(), 18)
                << Where(step) << "the new-game question away from the 18th solved word";
        }
        if (restarted) {
            ++tally_.newGames;
        }

        // True when the field shows the whole word now and did not before. With the word "кот",
        // going from "к*т" to "кот" counts; a step that starts with "кот" already showing does
        // not. A restart is left out because the new game has replaced the state that would show
        // it.
        const bool solvedNow = !restarted && view_.field == after.word &&
                               fieldBefore != before.word && !view_.field.empty();
        // Comes before the return for an ended program, so the purse is checked for the last
        // action too.
        CheckPurse(step, before, after, fieldBefore, visibleBefore, restarted, solvedNow);
        if (ended) {
            return;
        }
        // solvedCount rises by one exactly with each solved word, and only a new game
        // puts it back to 0.
        if (restarted) {
            ASSERT_EQ(after.solvedCount, 0) << Where(step);
            // The question came at the 18th solved word, so this step solved one, though the count
            // is already back at 0 and cannot show it.
            ++tally_.solved;
        } else {
            ASSERT_EQ(after.solvedCount, before.solvedCount + (solvedNow ? 1 : 0))
                << Where(step) << "solvedCount moved without a solved word";
            tally_.solved += solvedNow ? 1 : 0;
        }
        // Esc has left through the return above, so the keys that get here must change nothing.
        // The field is compared separately because the view holds it.
        if (step == Step::WindowKey || step == Step::FieldKey || step == Step::Menu) {
            ASSERT_TRUE(before == after) << Where(step) << "a key or a box changed the game";
            ASSERT_EQ(view_.field, fieldBefore) << Where(step);
        }
        if (step == Step::NewWord && view_.field.empty()) {
            ++tally_.earlyEnds;
        }
        CheckState(StepName(step), step);
    }

    // Compares the change of the purse with what the action may cost or pay, using the cues to
    // tell which outcome took place. Called from PlayOne after the records of that one step have
    // been gathered.
    void CheckPurse(Step step, const GameState& before, const GameState& after,
                    const std::u32string& fieldBefore, bool visibleBefore, bool restarted,
                    bool solvedNow) {
        // Widened to 64 bits before subtracting, so the difference cannot overflow.
        const std::int64_t delta = std::int64_t{after.bucks} - before.bucks;
        const int opened = cues_.Count(Cue::LetterOpens);
        if (restarted) {
            // The starting sum replaces whatever the last word earned, so the difference from the
            // old purse says nothing here.
            ASSERT_EQ(after.bucks, kStartingBucks) << Where(step) << "a new game's purse";
            return;
        }
        switch (step) {
        case Step::NewWord: {
            // Giving up a word in play costs the fine; a hidden field or a solved word costs
            // nothing.
            const bool givenUp = visibleBefore && fieldBefore != before.word;
            // With the word "кот", leaving it at "к*т" costs the fine and leaving it at "кот" is
            // free.
            ASSERT_EQ(delta, givenUp ? -kGiveUpFine : 0) << Where(step);
            break;
        }
        case Step::Move:
            // The pay for each position opened, each with its cue; the fine when none opens;
            // nothing when the box is cancelled or the move is refused.
            if (opened > 0) {
                ASSERT_LE(opened, before.wordLen) << Where(step);
                // Two positions opened by one move must bring exactly twice the pay for one.
                ASSERT_EQ(delta, kPayPerOpenedLetter * opened) << Where(step);
            } else {
                ASSERT_TRUE(delta == 0 || delta == -kMissedMoveFine)
                    << Where(step) << "purse moved by " << delta;
            }
            break;
        case Step::Say:
            ASSERT_TRUE(delta == 0 || delta == kSaidWordPay || delta == -kWrongWordFine)
                << Where(step) << "purse moved by " << delta;
            // Checked in both directions: no pay without a solved word, and no solved word without
            // the pay.
            ASSERT_EQ(delta == kSaidWordPay, solvedNow)
                << Where(step) << "a right word pays and solves";
            break;
        case Step::Buy:
            // Three outcomes, told apart by cues. Bankruptcy takes what is left of a purse that
            // was above 0 and opens nothing; a purchase opens one position for the exact price;
            // anything else must leave the purse alone.
            if (cues_.Count(Cue::Bankrupt) > 0) {
                ++tally_.bankruptcies;
                ASSERT_GT(before.bucks, 0) << Where(step) << "bankrupt with an empty purse";
                ASSERT_EQ(after.bucks, 0) << Where(step);
                ASSERT_EQ(opened, 0) << Where(step);
            } else if (opened > 0) {
                ++tally_.purchases;
                ASSERT_EQ(opened, 1) << Where(step);
                ASSERT_EQ(delta, -kLetterPrice) << Where(step);
                ASSERT_GE(after.bucks, 0) << Where(step) << "buying drove the purse below 0";
            } else {
                ASSERT_EQ(delta, 0) << Where(step) << "a refused purchase was charged";
            }
            break;
        default:
            ASSERT_EQ(delta, 0) << Where(step);
            break;
        }
    }

    // Rules that hold between actions, whatever the last one was. Called after Load and after each
    // step that leaves the program running; both parameters are used just for the failure text.
    void CheckState(const char* after, Step step) {
        const GameState& state = game_.State();
        ASSERT_LE(state.movesLeft, kMovesPerWord) << Where(step) << after;
        ASSERT_GE(state.sayAttempts, 0) << Where(step) << after;
        ASSERT_GE(state.solvedCount, 0) << Where(step) << after;
        // The 18th word leads to the question within the same action, and its answer restarts or
        // ends the game, so a running game rests at 0 to 17.
        ASSERT_LE(state.solvedCount, 17) << Where(step) << "solvedCount rests at 18 or more";
        ASSERT_EQ(state.rankCounter, CounterFor(state.solvedCount)) << Where(step) << after;
        ASSERT_EQ(state.rank, RankFor(state.solvedCount)) << Where(step) << after;
        ASSERT_TRUE(state.usedLetters[16].empty()) << Where(step);
        for (const std::u32string& used : state.usedLetters) {
            // Lowering text that is already lower case changes nothing, so equality shows that no
            // capital was stored.
            ASSERT_EQ(LowerCyrillicAndLatin(used), used)
                << Where(step) << "a tried letter kept its capital";
        }
        const std::u32string& field = view_.field;
        ASSERT_TRUE(field.empty() || field == state.mask || field == state.word)
            << Where(step) << "the field shows something else";
        // Counted in characters, one char32_t each, so "кот" has length 3; with no word both sides
        // are 0.
        ASSERT_EQ(state.wordLen, static_cast<std::int32_t>(state.word.size())) << Where(step);
        // The remaining rules need a word on show. A solved word that is still showing passes this
        // point and must obey them too.
        if (!view_.fieldVisible || field.empty()) {
            return;
        }
        // A word is in play: its mask keeps wordLen characters, and every opened one is
        // the word's letter at that place.
        ASSERT_GE(state.wordLen, 3) << Where(step);
        ASSERT_EQ(state.mask.size(), state.word.size())
            << Where(step) << "the mask lost its length";
        for (std::size_t i = 0; i < state.word.size(); ++i) {
            ASSERT_TRUE(state.mask[i] == U'*' || state.mask[i] == state.word[i])
                << Where(step) << "a letter opened that is not the word's, at " << i + 1;
        }
        ASSERT_NE(state.pinPos1, state.pinPos2) << Where(step);
        // Pins count from 1, so pin 1 is index 0 of the mask and of the word. The range checks
        // must stand before the lookup: a failed ASSERT returns before a bad index is used.
        for (const std::int16_t pin : {state.pinPos1, state.pinPos2}) {
            ASSERT_GE(pin, 1) << Where(step);
            ASSERT_LE(pin, state.wordLen) << Where(step);
            ASSERT_EQ(state.mask[static_cast<std::size_t>(pin - 1)],
                      state.word[static_cast<std::size_t>(pin - 1)])
                << Where(step) << "a free letter is not open";
        }
        ASSERT_EQ(state.letters.size(), state.word.size() + 1) << Where(step);
        ASSERT_TRUE(view_.moveVisible && view_.moveEnabled) << Where(step);
    }

    // Ends in a colon and a blank so that a check can stream its own words after it.
    std::string Where(Step step) const {
        std::ostringstream out;
        out << "session seed " << seed_ << ", step " << step_ << " (" << StepName(step) << "): ";
        return out.str();
    }

    std::mt19937 engine_;        // the view's replies and the steps
    quiet::SeededRandom random_; // the rules' draws, from the same seed
    quiet::RecordingCues cues_;
    RandomView view_;
    RandomHost host_;
    // Declared after the view, host, cues and random numbers it is built with: members are
    // constructed in this order and destroyed in reverse, so the game goes before them.
    Game game_;
    Tally& tally_;
    unsigned seed_;
    int step_ = 0;
};

class RandomPlay : public ::testing::Test {
protected:
    void SetUp() override { programDir_.WriteWords(kWords); }
    quiet::ProgramDir programDir_{"random-play"};
    // Refers to the path inside programDir_, so it has to be declared after it.
    const std::filesystem::path& dir_ = programDir_.Path();
};

TEST_F(RandomPlay, TenThousandSessionsKeepTheRules) {
    Tally tally;
    for (int seed = 1; seed <= kSessions; ++seed) {
        Session session(static_cast<unsigned>(seed), dir_, tally);
        session.Play();
        // Stops at the first failing session, so its seed and step are not buried under the
        // failures of later ones.
        if (HasFailure()) {
            return;
        }
    }
    // The sessions must have reached the rare paths, or they prove little.
    EXPECT_GT(tally.solved, kSessions);
    EXPECT_GT(tally.bankruptcies, 0);
    EXPECT_GT(tally.purchases, 0);
    EXPECT_GT(tally.topRanks, 0);
    EXPECT_GT(tally.newGames, 0);
    EXPECT_GT(tally.earlyEnds, 0);
    std::printf("steps %ld, solved %ld, bankruptcies %ld, purchases %ld, top ranks %ld, "
                "new games %ld, early ends %ld\n",
                tally.steps, tally.solved, tally.bankruptcies, tally.purchases, tally.topRanks,
                tally.newGames, tally.earlyEnds);
}

} // namespace
} // namespace kvarlin
