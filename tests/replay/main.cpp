// kvarlin-replay: plays a scenario file against the game's rules, word-list reader and
// keyboard handlers, with the view, the cues and the random numbers scripted, and prints
// the transcript of everything the game does.
#include "base/utf8.h"
#include "keyboard_menu/keyboard.h"
#include "keyboard_menu/keys.h"
#include "keyboard_menu/menu_boxes.h"
#include "rules/game.h"
#include "script_line.h"
#include "scripted_world.h"
#include "support/ignored_keys.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "wordlist/word_file.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

namespace kvarlin::replay {
namespace {

namespace fs = std::filesystem;
// Keys that no handler reads.
using quiet::kKeyDown;
using quiet::kKeyEnd;
using quiet::kKeyF1;
using quiet::kKeyHome;
using quiet::kKeyUp;

// Turns bad UTF-8 into a ScenarioError, which Main reports with the line it came from.
std::u32string Text(const std::string& utf8) {
    auto text = FromUtf8(utf8);
    if (!text) {
        throw ScenarioError("not UTF-8");
    }
    return *text;
}

// Names are matched first and exactly, capitals included; anything else must be a decimal code
// from 0 to 65535. from_chars stops at the first character it cannot use, so the comparison with
// the token's end refuses "65x", and a minus sign is not accepted for an unsigned value.
std::uint16_t KeyCode(const std::string& token) {
    static const std::map<std::string, std::uint16_t> kNames = {
        {"Ctrl", kKeyCtrl}, {"F1", kKeyF1},     {"F2", kKeyF2},     {"F3", kKeyF3},
        {"F5", kKeyF5},     {"Esc", kKeyEsc},   {"Left", kKeyLeft}, {"Right", kKeyRight},
        {"Up", kKeyUp},     {"Down", kKeyDown}, {"Home", kKeyHome}, {"End", kKeyEnd}};
    if (const auto it = kNames.find(token); it != kNames.end()) {
        return it->second;
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || value > 0xFFFF) {
        throw ScenarioError("unknown key " + token);
    }
    return static_cast<std::uint16_t>(value);
}

// The check for digits and points is needed because from_chars also reads "1e-3", "-0.5" and
// "nan", and nan would pass the comparison with 1. "0.25" is accepted; "1" is too large, and
// "0.2.5" fails because parsing stops at the second point.
double RandomValue(const std::string& token) {
    bool plain = !token.empty();
    for (const char c : token) {
        plain = plain && ((c >= '0' && c <= '9') || c == '.');
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (!plain || ec != std::errc() || end != token.data() + token.size() || value >= 1.0) {
        throw ScenarioError("a random value must be a decimal real in [0, 1): " + token);
    }
    return value;
}

std::int32_t Index(const std::string& token) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || value < 0) {
        throw ScenarioError("a caret index must be a number from 0: " + token);
    }
    return value;
}

// Carries out a scenario line by line. Lines on the word list and the other copy are stored until
// start builds the game from them; replies, random values and the caret can be given before or
// after it.
class Runner {
public:
    Runner(fs::path scenarioDir, std::ostream& out)
        : scenarioDir_(std::move(scenarioDir)), transcript_(out) {
        PrintCues(cues_, transcript_);
        PrintReseeds(random_, transcript_);
    }

    void Run(const std::vector<std::string>& tokens);
    void Finish() { transcript_.Flush(); }
    // False before start, when there is no game yet.
    bool Ended() const { return game_ && game_->Ended(); }

private:
    void Start();
    // Every command that uses the game or the view has to call this first, since both pointers are
    // null until start.
    void RequireStarted(const std::string& command) const {
        if (!game_) {
            throw ScenarioError(command + " before start");
        }
    }
    // The count includes the command itself: a caret line needs 3 tokens, and the message says
    // that it takes 2 arguments.
    static void Arity(const std::vector<std::string>& tokens, std::size_t count) {
        if (tokens.size() != count) {
            throw ScenarioError(tokens[0] + " takes " + std::to_string(count - 1) + " argument(s)");
        }
    }

    fs::path scenarioDir_;
    Transcript transcript_;
    Answers answers_;
    std::vector<std::u32string> words_;
    // Takes precedence over both noWordsFile_ and words_ in Start.
    std::optional<fs::path> wordsFile_;
    bool noWordsFile_ = false;
    bool anotherCopy_ = false;
    std::unique_ptr<quiet::ProgramDir> programDir_; // removed when the scenario is over
    std::unique_ptr<ScriptedView> view_;
    std::unique_ptr<ScriptedHost> host_;
    quiet::RecordingCues cues_;
    quiet::ListedRandom random_; // the values queued by "random"
    // Last on purpose to keep: members are destroyed in reverse order, so the game goes before the
    // view, host, cues and random numbers it was built with.
    std::unique_ptr<Game> game_;
};

// Puts the word list in place before the game exists, because Load runs at the end of this
// function. A words-file wins over no-words-file, which wins over words; with none of them the
// list is written from an empty words_.
void Runner::Start() {
    programDir_ = std::make_unique<quiet::ProgramDir>("replay");
    const fs::path target = programDir_->Path() / "words.dat";
    if (wordsFile_) {
        std::error_code ec;
        if (!fs::copy_file(*wordsFile_, target, ec)) {
            throw ScenarioError("cannot copy " + wordsFile_->string() + ": " + ec.message());
        }
    } else if (!noWordsFile_) {
        // Main catches ScenarioError alone, so other exceptions are turned into one here to be
        // reported with the line of start.
        try {
            quiet::WriteWordFile(target, words_);
        } catch (const std::exception& e) {
            throw ScenarioError(e.what());
        }
    }
    view_ = std::make_unique<ScriptedView>(transcript_, answers_);
    host_ = std::make_unique<ScriptedHost>(transcript_, programDir_->Path(), anotherCopy_);
    game_ = std::make_unique<Game>(*view_, *host_, cues_, random_);
    game_->Load();
}

// Expects at least one token, which Main ensures by skipping empty lines. An error leaves as a
// ScenarioError and ends the replay.
void Runner::Run(const std::vector<std::string>& tokens) {
    const std::string& command = tokens[0];
    // These lines prepare what Start reads, so they would have no effect on a game already built.
    // A new command of this kind must be added here as well as to the chain below.
    const bool setUp = command == "words" || command == "words-file" ||
                       command == "no-words-file" || command == "another-copy" ||
                       command == "start";
    if (setUp && game_) {
        throw ScenarioError(command + " after start");
    }
    if (command == "words") {
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            words_.push_back(Text(tokens[i]));
            // Tested here rather than left to start, so that the error names the line holding the
            // word.
            if (!ScrambleText(words_.back())) {
                throw ScenarioError("a word holds a character that Windows-1251 lacks");
            }
        }
    } else if (command == "words-file") {
        Arity(tokens, 2);
        // A relative path is taken from the scenario's folder; an absolute one replaces that
        // folder, as the path operator does.
        wordsFile_ = scenarioDir_ / tokens[1];
    } else if (command == "no-words-file") {
        Arity(tokens, 1);
        noWordsFile_ = true;
    } else if (command == "another-copy") {
        Arity(tokens, 1);
        anotherCopy_ = true;
    } else if (command == "start") {
        Arity(tokens, 1);
        Start();
    } else if (command == "reply") {
        Arity(tokens, 2);
        answers_.replies.push_back(Text(tokens[1]));
    } else if (command == "yes" || command == "no") {
        Arity(tokens, 1);
        answers_.yesNo.push_back(command == "yes" ? Answer::Yes : Answer::No);
    } else if (command == "random") {
        if (tokens.size() < 2) {
            throw ScenarioError("random takes at least one value");
        }
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            random_.Add(RandomValue(tokens[i]));
        }
    } else if (command == "caret") {
        Arity(tokens, 3);
        // Replaces the previous caret, unlike replies, answers and random values, which are added
        // to a queue.
        answers_.caret = {Index(tokens[1]), Index(tokens[2])};
    } else if (command == "click") {
        Arity(tokens, 2);
        RequireStarted(command);
        const std::string& button = tokens[1];
        if (button == "new-word") {
            game_->NewWord();
        } else if (button == "move") {
            // Keeps a scenario from making a click that a player could not make.
            if (!view_->MoveButtonUsable()) {
                throw ScenarioError("the move button is hidden or disabled");
            }
            game_->MakeMove();
        } else if (button == "say") {
            game_->SayWord();
        } else if (button == "buy") {
            game_->BuyLetter();
        } else {
            throw ScenarioError("unknown button " + button);
        }
    } else if (command == "menu") {
        Arity(tokens, 2);
        RequireStarted(command);
        if (tokens[1] == "about") {
            ShowAboutBox(*view_);
        } else if (tokens[1] == "keys") {
            ShowKeysBox(*view_);
        } else {
            throw ScenarioError("unknown menu item " + tokens[1]);
        }
    } else if (command == "key" || command == "field-key") {
        Arity(tokens, 2);
        RequireStarted(command);
        const std::uint16_t key = KeyCode(tokens[1]);
        if (command == "field-key" && !view_->FieldUsable()) {
            throw ScenarioError("the word field is hidden and cannot have the focus");
        }
        // A field key passes through the window's handler first and then the field's, with the
        // same code. If the first one ended the program, as Esc can, the second is left out.
        WindowKeyDown(*game_, *view_, key);
        if (command == "field-key" && !game_->Ended()) {
            FieldKeyDown(game_->State(), *view_, key);
        }
    } else if (command == "close") {
        Arity(tokens, 1);
        RequireStarted(command);
        game_->Unload();
    } else if (command == "state") {
        Arity(tokens, 1);
        RequireStarted(command);
        transcript_.Line(StateLine(game_->State(), *view_));
    } else {
        throw ScenarioError("unknown line " + command);
    }
}

// Returns 0 when every line was carried out, and 2 for wrong usage, an unreadable file or a line
// that failed.
int Main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kvarlin-replay FILE   (- reads standard input)\n";
        return 2;
    }
    const std::string name = argv[1];
    std::ifstream file;
    std::istream* in = &std::cin;
    // Used when the scenario comes from standard input. For a bare file name the parent path set
    // below is empty, which leads to the current folder as well.
    fs::path dir = fs::current_path();
    if (name != "-") {
        file.open(name);
        if (!file) {
            std::cerr << "kvarlin-replay: cannot read " << name << '\n';
            return 2;
        }
        in = &file;
        dir = fs::path(name).parent_path();
    }
    Runner runner(dir, std::cout);
    std::string line;
    // The number rises for skipped lines too, so it matches the line in the file.
    for (std::size_t number = 1; std::getline(*in, line); ++number) {
        // getline removes just the line feed, so a file with CRLF endings would leave a carriage
        // return on the last token.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        try {
            const auto tokens = Tokenize(line);
            if (tokens.empty()) {
                continue;
            }
            // Placed after the test for empty lines, so blank ones may follow the end of the
            // program but a further command may not.
            if (runner.Ended()) {
                throw ScenarioError("the program has ended");
            }
            runner.Run(tokens);
        } catch (const ScenarioError& error) {
            // The transcript is written out before the message, so whatever happened up to the
            // failing line appears ahead of it.
            runner.Finish();
            std::cout.flush();
            std::cerr << name << ":" << number << ": " << error.what() << '\n';
            return 2;
        }
    }
    runner.Finish();
    return 0;
}

} // namespace
} // namespace kvarlin::replay

int main(int argc, char** argv) {
    return kvarlin::replay::Main(argc, argv);
}
