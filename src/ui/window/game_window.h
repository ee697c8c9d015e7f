#pragma once

#include "rules/game.h"
#include "rules/view.h"

#include "ui/boxes/boxes.h"
#include "ui/input/cue_input_gate.h"
#include "ui/layout/window_layout.h"
#include "ui/reader/result_teller.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace kvarlin {

class WordField;

// The game's only window. It owns the game, turns clicks, keys and the menu into the
// game's handlers, and carries out the view operations on its widgets. The host, the cue
// player and the random source go to the game as they are; while a synchronous cue plays,
// its wait holds the player's input in the window's gate (ui/input/cue_wait.h).
class GameWindow final : public QMainWindow, private View {
public:
    GameWindow(Host& host, CuePlayer& cues, RandomSource& random);
    ~GameWindow() override;

    // Runs the game's start-up: false when it ended the program (a second copy, or a word
    // list that cannot serve); the window must then never be shown.
    bool Load();
    // The game's own: once it has ended, the window is hidden and runs no handler.
    bool Ended() const { return game_.Ended(); }
    const GameState& State() const { return game_.State(); }
    // What the word field's beep does: the system's beep, or what a test hears in its place.
    void SetBeep(std::function<void()> beep) { beep_ = std::move(beep); }

    // The controls, by their roles.
    QLabel* BucksLine() const { return bucksLine_; }
    QLabel* MovesLine() const { return movesLine_; }
    QLabel* RankLine() const { return rankLine_; }
    WordField* Field() const { return wordField_; }
    QPushButton* NewWordButton() const { return newWordButton_; }
    QPushButton* MoveButton() const { return moveButton_; }
    QPushButton* SayWordButton() const { return sayWordButton_; }
    QPushButton* BuyLetterButton() const { return buyLetterButton_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    // Makes the control of `row` in the client area, as the member of its role.
    QWidget* MakeControl(const ControlLayout& row);
    QWidget* ControlFor(Role role) const;
    void BuildMenu();
    // Runs one handler of the game to its end; none starts while another runs.
    void Handle(const std::function<void()>& handler);
    // The game has ended, now or earlier: the window goes from the screen.
    void HideIfEnded();
    // Runs the handlers of a key pressed in the window, at the control `at` (InputRouter);
    // true when the key is taken.
    bool ActOnKey(QWidget& at, const QKeyEvent& key, std::uint16_t virtualKey);
    BoxOwner BoxOwnerOfWindow();
    // What a screen reader is told after a handler: the word and the status lines as they
    // stand, and which of them the handler changed.
    struct Shown {
        QString field;
        std::u32string word;
        QString lines[3];
    };
    Shown ShownNow() const;
    void TellResult(const Shown& before);

    // View
    void WriteBucksLine(std::int32_t bucks) override;
    void WriteMovesLine(std::int16_t movesLeft) override;
    void WriteRankLine(std::u32string_view rank) override;
    std::u32string ReadField() override;
    void WriteField(std::u32string_view text) override;
    bool IsFieldVisible() override;
    void ShowField(bool shown) override;
    void EnableField(bool enabled) override;
    void FocusField() override;
    Caret ReadCaret() override;
    void ShowMoveButton(bool shown) override;
    void EnableMoveButton(bool enabled) override;
    void Message(std::u32string_view text) override;
    void MessageWithHelp(std::u32string_view text, std::u32string_view whole) override;
    Answer Ask(std::u32string_view text) override;
    std::u32string Input(std::u32string_view prompt, InputTitle title) override;
    void Beep() override;
    void SetColour(Element element, ColourPart part, int red, int green, int blue) override;
    void SetFieldFont(double points, bool bold) override;

    Game game_;
    QWidget* client_ = nullptr;
    QLabel* bucksLine_ = nullptr;
    QLabel* movesLine_ = nullptr;
    QLabel* rankLine_ = nullptr;
    WordField* wordField_ = nullptr;
    QPushButton* newWordButton_ = nullptr;
    QPushButton* moveButton_ = nullptr;
    QPushButton* sayWordButton_ = nullptr;
    QPushButton* buyLetterButton_ = nullptr;
    // The same controls, by their roles.
    std::array<QWidget*, kControlCount> controls_{};
    ResultTeller teller_;
    std::function<void()> beep_;
    bool busy_ = false;
    CueInputGate gate_;
};

} // namespace kvarlin
