/*
 * Supplies the window, cues and chance that the rules call on, without display or sound. The view
 * drops most output but keeps the field, its visibility, a message count and the end of the
 * program for a harness to check. Random numbers follow from the seed alone, so a draw sequence
 * can be replayed.
 */
#pragma once

#include "rules/cue_player.h"
#include "rules/random_source.h"
#include "rules/view.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

// A world that answers every box at once and remembers only the word field, so the rules
// run at full speed with no window.
namespace kvarlin::fuzzing {

class NullView final : public View {
public:
    explicit NullView(std::filesystem::path programDir) : programDir_(std::move(programDir)) {}

    void WriteBucksLine(std::int32_t) override {}
    void WriteMovesLine(std::int16_t) override {}
    void WriteRankLine(std::u32string_view) override {}
    std::u32string ReadField() override { return field_; }
    // Stored even while the field is hidden or disabled; ReadField gives back the last text
    // written.
    void WriteField(std::u32string_view text) override { field_ = text; }
    bool IsFieldVisible() override { return visible_; }
    void ShowField(bool shown) override { visible_ = shown; }
    void EnableField(bool) override {}
    void FocusField() override {}
    Caret ReadCaret() override { return {}; }
    void ShowMoveButton(bool) override {}
    void EnableMoveButton(bool) override {}
    void Message(std::u32string_view) override { ++messages_; }
    Answer Ask(std::u32string_view) override { return Answer::Yes; }
    std::u32string Input(std::u32string_view, InputTitle) override { return {}; }
    void Beep() override {}
    // Only records the end and returns, so the caller must check Ended() and stop; a second call
    // overwrites the status.
    void EndProgram(int exitStatus) override {
        ended_ = true;
        exitStatus_ = exitStatus;
    }
    std::filesystem::path ProgramDirectory() override { return programDir_; }
    bool AnotherCopyRunning() override { return false; }
    void SetColour(Element, ColourPart, int, int, int) override {}
    void SetFieldFont(double, bool) override {}

    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }
    int Messages() const { return messages_; }

private:
    std::filesystem::path programDir_;
    std::u32string field_;
    bool visible_ = false;
    bool ended_ = false;
    int exitStatus_ = 0;
    int messages_ = 0;
};

class NoCues final : public CuePlayer {
public:
    void PlayCue(std::string_view, CueMode) override {}
};

// splitmix64: fast, seeded, and the same sequence on every run.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    // The shift leaves 53 bits, which a double holds exactly, so the result is at least 0 and at
    // most 1 - 2^-53, never 1.
    double RandomUnit() override { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // Does nothing, since a new seed here would break the replay.
    void Reseed() override {}

private:
    std::uint64_t Next() {
        // Unsigned arithmetic wraps, and the odd step takes the state through all 2^64 values
        // before repeating, so seed 0 works too.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

} // namespace kvarlin::fuzzing
