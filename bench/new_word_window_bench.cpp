// A new word of 32,767 letters, the longest start-up accepts, drawn in the real window
// (offscreen): the time from the click on «новое слово» to its length box.
#include "app/program_host.h"
#include "support/listed_random.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "ui/window/game_window.h"
#include "window_fixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kvarlin::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Eight lines, so that the draw reaches lines 0 to 2 only: RandomUnit 0 gives line 0,
// 0.5 line 1 and 0.9 line 2 (RoundHalfEven(0.9 * 2) = 2).
std::vector<std::u32string> Lines(std::size_t longest) {
    return {U"кот", std::u32string(longest, U'ж'), U"картошка", U"дом", U"сад", U"лес", U"мир",
            U"сок"};
}
constexpr double kShortLine = 0;
constexpr double kLongLine = 0.5;
constexpr double kMediumLine = 0.9;

// Each new word takes three draws: its line, then the free positions 1 and (0.9 of the
// way along) a later one.
void DrawLine(quiet::ListedRandom& random, double line) {
    random.List({line, 0.0, 0.9});
}

// Answers each of the game's boxes as soon as it is shown (OK, Yes, or `reply` for an input
// box), and notes when a box that asks for nothing (a message) was last shown.
class Answerer final : public QObject {
public:
    Answerer() { qApp->installEventFilter(this); }
    ~Answerer() override { qApp->removeEventFilter(this); }
    QString reply;
    std::optional<Clock::time_point> lastMessageShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || box == nullptr) {
            return false;
        }
        if (box->findChild<QLineEdit*>() == nullptr) {
            lastMessageShown = Clock::now();
        }
        QTimer::singleShot(0, box, [this, box] { test::AnswerBox(box, seen_, reply); });
        return false;
    }

private:
    std::vector<test::SeenBox> seen_;
};

void NewWordOfLength(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    quiet::ProgramDir dir("bench-window");
    dir.WriteWords(Lines(length));
    quiet::ListedRandom random({}, quiet::ListedRandom::AtEnd::StartAgain);
    DrawLine(random, kShortLine);
    quiet::SilentCues cues;
    ProgramHost host(dir.Path(), CopyCheck::None);
    GameWindow window(host, cues, random);
    Answerer answerer;
    if (!window.Load()) {
        state.SkipWithError("start-up refused the list");
        return;
    }
    window.show();
    // Eleven solved words reach the long band: five short ones, then six medium ones.
    for (int solved = 0; solved < 11; ++solved) {
        const bool shortBand = solved < 5;
        DrawLine(random, shortBand ? kShortLine : kMediumLine);
        answerer.reply = QString::fromStdU32String(shortBand ? U"кот" : U"картошка");
        window.NewWordButton()->click();
        window.SayWordButton()->click();
    }
    if (window.State().solvedCount != 11) {
        state.SkipWithError("the eleven words were not solved");
        return;
    }
    for (auto _ : state) {
        DrawLine(random, kLongLine);
        answerer.lastMessageShown.reset();
        const Clock::time_point clicked = Clock::now();
        window.NewWordButton()->click();
        if (!answerer.lastMessageShown ||
            window.State().wordLen != static_cast<std::int32_t>(length)) {
            state.SkipWithError("the long word did not come with its length box");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(*answerer.lastMessageShown - clicked).count());
    }
}
BENCHMARK(NewWordOfLength)
    ->Arg(4000)
    ->Arg(32767)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
} // namespace kvarlin::bench

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The offscreen platform says of every box that it cannot pass on size hints or raise it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.contains(QStringLiteral("propagateSizeHints")) &&
            !text.contains(QStringLiteral("support raise()"))) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
