#pragma once

#include "rules/game_state.h"
#include "rules/host.h"
#include "rules/view.h"
#include "support/listed_random.h"
#include "support/recording_cues.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace kvarlin::replay {

// Prints every effect of the game as one transcript line. Runs of word-field writes with
// nothing printed between them come out once, with the last text.
class Transcript {
public:
    explicit Transcript(std::ostream& out) : out_(out) {}
    void Line(const std::string& line);
    void Field(std::u32string_view text);
    void Flush();

private:
    std::ostream& out_;
    std::optional<std::u32string> pendingField_;
};

// The answers that the scenario has queued for the boxes.
struct Answers {
    std::deque<std::u32string> replies;
    std::deque<Answer> yesNo;
    Caret caret;
};

class ScriptedView final : public View {
public:
    ScriptedView(Transcript& out, Answers& answers) : out_(out), answers_(answers) {}

    void WriteBucksLine(std::int32_t bucks) override;
    void WriteMovesLine(std::int16_t movesLeft) override;
    void WriteRankLine(std::u32string_view rank) override;
    std::u32string ReadField() override { return field_; }
    void WriteField(std::u32string_view text) override;
    bool IsFieldVisible() override { return fieldVisible_; }
    void ShowField(bool shown) override;
    void EnableField(bool enabled) override;
    void FocusField() override;
    Caret ReadCaret() override { return answers_.caret; }
    void ShowMoveButton(bool shown) override;
    void EnableMoveButton(bool enabled) override;
    void Message(std::u32string_view text) override;
    void MessageWithHelp(std::u32string_view text, std::u32string_view whole) override;
    Answer Ask(std::u32string_view text) override;
    std::u32string Input(std::u32string_view prompt, InputTitle title) override;
    void Beep() override;
    void SetColour(Element element, ColourPart part, int red, int green, int blue) override;
    void SetFieldFont(double points, bool bold) override;

    bool MoveButtonUsable() const { return moveVisible_ && moveEnabled_; }
    bool FieldUsable() const { return fieldVisible_ && fieldEnabled_; }

private:
    Transcript& out_;
    Answers& answers_;
    std::u32string field_;
    bool fieldVisible_ = false;
    bool fieldEnabled_ = false;
    bool moveVisible_ = false;
    bool moveEnabled_ = false;
};

// The scenario's program directory and its one-copy answer; the end is printed.
class ScriptedHost final : public Host {
public:
    ScriptedHost(Transcript& out, std::filesystem::path programDir, bool anotherCopy)
        : out_(out), programDir_(std::move(programDir)), anotherCopy_(anotherCopy) {}
    std::filesystem::path ProgramDirectory() override { return programDir_; }
    bool ClaimOnlyCopy() override { return !anotherCopy_; }
    void EndProgram(int exitStatus) override;

private:
    Transcript& out_;
    std::filesystem::path programDir_;
    bool anotherCopy_;
};

// The tests' own cue player and random numbers, made to print: a line for each cue and
// each reseed. A draw with no random number queued ends the scenario.
void PrintCues(quiet::RecordingCues& cues, Transcript& out);
void PrintReseeds(quiet::ListedRandom& random, Transcript& out);

// The state line: every field of GameState in its order, then the word field.
std::string StateLine(const GameState& state, ScriptedView& view);

} // namespace kvarlin::replay
