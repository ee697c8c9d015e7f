#pragma once

#include "app/program_host.h"
#include "support/listed_random.h"
#include "support/recording_cues.h"
#include "ui/window/game_window.h"

#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvarlin::test {

// A text of the game's, as the widgets hold it.
inline QString ToQString(const char32_t* text) {
    return QString::fromStdU32String(text);
}

// Eleven lines: lines 0..5 can come up, «картошка» and «велосипедист» the long ones among
// them. The fixture's random numbers, 0.3, 0.3, 0.9 again and again, draw line
// RoundHalfEven(0.3 * 5) = 2, «собака», with the free positions RoundHalfEven(0.3 * 5 + 1) = 2
// and RoundHalfEven(0.9 * 5 + 1) = 6: the field shows «*о***а».
inline const std::vector<std::u32string> kWords = {U"кот",  U"дом",          U"собака", U"картошка",
                                                   U"лес",  U"велосипедист", U"сад",    U"мир",
                                                   U"луна", U"река",         U"гора"};

// What a modal box showed before the fixture answered it.
struct SeenBox {
    QString title;
    QString text;
    QPoint centre; // of the box's frame, on the screen
};

// A game window over a program directory of its own, holding words.dat made from `words`
// (or none at all when `words` is empty). Its host lets it run beside the player's game.
class WindowFixture {
public:
    explicit WindowFixture(const std::vector<std::u32string>& words);
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;
    GameWindow& Window() { return *window_; }
    int ExitStatus() const { return host_->ExitStatus(); }
    quiet::RecordingCues cues;
    quiet::ListedRandom random{{0.3, 0.3, 0.9}, quiet::ListedRandom::AtEnd::StartAgain};
    QTemporaryDir dir;

private:
    std::unique_ptr<ProgramHost> host_;
    std::unique_ptr<GameWindow> window_;
};

// Runs the window's start-up and shows it, as the program does: exposed, not asked to be
// active.
void ShowExposed(GameWindow& window);

// The same, and gives it the keyboard.
void ShowActive(GameWindow& window);

// A click on `target` as the window system delivers it to `window`: queued, spontaneous,
// as a player's click during a cue.
void ClickThroughWindowSystem(QWidget& window, QWidget& target);

// A synchronous cue of `ms` milliseconds: the window repaints and takes its events
// meanwhile, as the sound module lets it.
void CueLasting(int ms);

// Answers `box` with its first button (OK or Yes), typing `reply` first where it asks for a
// text, and records it into `seen`; false when it is no box of the game's.
bool AnswerBox(QWidget* box, std::vector<SeenBox>& seen, const QString& reply = QString());

// Delivers everything queued for the window (the window system's input, posted events,
// timers that are due) and whatever that brings in turn, until nothing is left: what an
// input was to set off has happened by then, and what has not happened will not.
void ProcessUntilIdle();

// Answers the next modal box that opens (OK, Yes, or `reply` for an input box) and
// records what it showed into `seen`.
void AnswerNextBox(std::vector<SeenBox>& seen, const QString& reply = QString());

// Answers every box that opens from now on, the input boxes with `replies` in turn.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::vector<QString> replies);
    std::vector<SeenBox> seen;

private:
    std::vector<QString> replies_;
    std::size_t next_ = 0;
    QTimer timer_;
};

} // namespace kvarlin::test
