#pragma once

#include "rules/game.h"
#include "rules/view.h"

#include "ui/qt/boxes.h"

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace kvarlin {

class WordField;

// What the window needs from outside: the cue player, the random source, the directory
// that holds words.dat, and the one-copy test.
struct Form1Services {
    CuePlayer& cues;
    RandomSource& random;
    std::filesystem::path programDir;
    std::function<bool()> anotherCopyRunning;
};

// The game's only window. It owns the game, turns clicks, keys and the menu into the
// game's handlers, and carries out the view operations on its widgets. The game plays its
// cues through the window, which holds the player's input while a cue plays.
class Form1 final : public QMainWindow, private View, private CuePlayer {
public:
    explicit Form1(Form1Services services);
    ~Form1() override;

    // The window's Load: false when start-up ended the program (a second copy, or a word
    // list that cannot serve); the window must then never be shown.
    bool Load();
    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }
    const GameState& State() const { return game_.State(); }

    // The controls, under the names the game gives them.
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QLabel* Label3() const { return label3_; }
    WordField* Text1() const { return text1_; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* Command2() const { return command2_; }
    QPushButton* Command3() const { return command3_; }
    QPushButton* Command4() const { return command4_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    // Runs one handler of the game to its end; none starts while another runs.
    void Handle(const std::function<void()>& handler);
    // During a synchronous cue: true when the window holds `event`, the player's input.
    bool HoldDuringCue(QWidget* widget, QEvent* event);
    BoxOwner BoxOwnerOfWindow();

    // CuePlayer
    void PlayCue(std::string_view fileName, CueMode mode) override;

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
    Answer Ask(std::u32string_view text) override;
    std::u32string Input(std::u32string_view prompt, InputTitle title) override;
    void Beep() override;
    void EndProgram(int exitStatus) override;
    std::filesystem::path ProgramDirectory() override;
    bool AnotherCopyRunning() override;
    void SetColour(Element element, ColourPart part, int red, int green, int blue) override;
    void SetFieldFont(double points, bool bold) override;

    Form1Services services_;
    Game game_;
    QWidget* client_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    WordField* text1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    // The key press last acted on, to know it again as it travels on to the parents.
    const QEvent* lastKey_ = nullptr;
    quint64 lastKeyTime_ = 0;
    QPointer<QWidget> lastKeyTarget_;
    bool busy_ = false;
    bool cuePlaying_ = false;
    // Clicks that came during a cue, for their widgets once the handler has ended.
    std::vector<std::pair<QPointer<QWidget>, std::unique_ptr<QEvent>>> heldClicks_;
    bool ended_ = false;
    int exitStatus_ = 0;
};

} // namespace kvarlin
