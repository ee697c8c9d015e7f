#pragma once

#include "rules/cue_player.h"
#include "rules/host.h"
#include "rules/random_source.h"
#include "rules/view.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A world with no window for the rules: every box is answered at once (Yes to every
// question unless told otherwise, `reply` to every input box), only the word field is
// remembered, and no cue sounds, so tests, fuzzers and benchmarks run the rules at full
// speed.
namespace kvarlin::quiet {

class QuietView final : public View {
public:
    void WriteBucksLine(std::int32_t) override {}
    void WriteMovesLine(std::int16_t) override {}
    void WriteRankLine(std::u32string_view) override {}
    std::u32string ReadField() override { return field; }
    void WriteField(std::u32string_view text) override { field = text; }
    bool IsFieldVisible() override { return visible; }
    void ShowField(bool shown) override { visible = shown; }
    void EnableField(bool) override {}
    void FocusField() override {}
    Caret ReadCaret() override { return {}; }
    void ShowMoveButton(bool) override {}
    void EnableMoveButton(bool) override {}
    void Message(std::u32string_view text) override {
        ++messages;
        lastMessage = text;
    }
    void MessageWithHelp(std::u32string_view text, std::u32string_view whole) override {
        Message(text);
        lastWhole = whole;
    }
    Answer Ask(std::u32string_view) override { return answer; }
    std::u32string Input(std::u32string_view, InputTitle) override {
        if (replies.empty()) {
            return reply;
        }
        std::u32string next = replies.front();
        replies.erase(replies.begin());
        return next;
    }
    void Beep() override {}
    void SetColour(Element, ColourPart, int, int, int) override {}
    void SetFieldFont(double, bool) override {}

    std::u32string field;
    std::vector<std::u32string> replies; // given out first, in turn
    std::u32string reply;                // then this one, again and again
    Answer answer = Answer::Yes;         // to every question
    bool visible = false;
    int messages = 0;
    std::u32string lastMessage;
    std::u32string lastWhole; // of a box with help, the text and the help
};

// The program around a quiet game: its folder, and the end it was asked for. Another copy
// runs when `anotherCopy` says so.
class QuietHost final : public Host {
public:
    explicit QuietHost(std::filesystem::path programDir) : programDir_(std::move(programDir)) {}
    std::filesystem::path ProgramDirectory() override { return programDir_; }
    bool ClaimOnlyCopy() override { return !anotherCopy; }
    void EndProgram(int status) override {
        ++ends;
        exitStatus = status;
    }

    bool anotherCopy = false;
    int ends = 0;
    int exitStatus = 0;

private:
    std::filesystem::path programDir_;
};

class SilentCues final : public CuePlayer {
public:
    void PlayCue(Cue, CueMode) override {}
};

// splitmix64: fast, seeded, the same sequence on every run; counts its draws.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 20240601) : state_(seed) {}
    double RandomUnit() override {
        ++draws;
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
    }
    void Reseed() override {}
    std::uint64_t draws = 0;

private:
    std::uint64_t state_;
};

} // namespace kvarlin::quiet
