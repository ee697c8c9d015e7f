#include "ui/field/word_field.h"
#include "ui/window/game_window.h"
#include "window_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <map>
#include <memory>

// What the player does while a synchronous cue plays, in the game's window with «собака»
// in play (shown as «*о***а»): all of it is handled once the cue has ended, where the same
// input would go at the first moment the game takes input again. The input comes through the
// window system, as on a desktop, while the cue holds its handler.
namespace kvarlin::test {
namespace {

// A box that the test does not answer at once is answered after this long, unless the
// player's held input has closed it by then (it acts as soon as the box is up).
constexpr int kGraceMs = 400;

// Every box that opens, by its text, in a log: «TEXT» when it shows, «TEXT answered» when the
// test answered it. The first box of each text that the script names is answered at once
// with its reply; every other after the grace time, with OK, Yes, or an empty entry.
class BoxLog final : public QObject {
public:
    explicit BoxLog(std::map<QString, QString> script) : script_(std::move(script)) {
        qApp->installEventFilter(this);
    }
    ~BoxLog() override { qApp->removeEventFilter(this); }
    QStringList log;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || box == nullptr) {
            return false;
        }
        const auto* label = box->findChild<QLabel*>();
        const QString text = label != nullptr ? label->text() : QString();
        log << text;
        const auto scripted = script_.find(text);
        const bool atOnce = scripted != script_.end();
        const QString reply = atOnce ? scripted->second : QString();
        if (atOnce) {
            script_.erase(scripted);
        }
        QTimer::singleShot(atOnce ? 0 : kGraceMs, box, [this, box, text, reply] {
            if (box->isVisible()) {
                log << text + QStringLiteral(" answered");
                std::vector<SeenBox> seen;
                AnswerBox(box, seen, reply);
            }
        });
        return false;
    }

private:
    std::map<QString, QString> script_;
};

// The cues after which the input comes: a move whose letter «с» opens position 1 (op.wav,
// no box after it), or a wrong word (slwhist.wav, then the box «Вы ошиблись.»).
enum class Cue { Letter, WrongWord };

class CueInputGateTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void inputDuringACue_data();
    void inputDuringACue();

private:
    GameWindow& Window() { return fixture_->Window(); }
    // The player's input, one step at a time: «key Tab», «hold F2» (held down, with
    // repeats), «click новое слово», «close» (the window manager's close request).
    void Play(const QStringList& steps);
    std::unique_ptr<WindowFixture> fixture_;
};

void CueInputGateTest::init() {
    fixture_ = std::make_unique<WindowFixture>(kWords);
    ShowActive(Window());
    std::vector<SeenBox> seen;
    AnswerNextBox(seen);
    Window().NewWordButton()->click();
    QCOMPARE(Window().Field()->text(), ToQString(U"*о***а"));
    Window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Window()));
}

void CueInputGateTest::cleanup() {
    fixture_.reset();
}

void CueInputGateTest::Play(const QStringList& steps) {
    QWindow* handle = Window().windowHandle();
    for (const QString& step : steps) {
        const QString what = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1);
        if (what == QStringLiteral("click")) {
            QPushButton* button =
                arg == ToQString(U"новое слово") ? Window().NewWordButton() : Window().MoveButton();
            ClickThroughWindowSystem(Window(), *button);
        } else if (what == QStringLiteral("close")) {
            QWindowSystemInterface::handleCloseEvent(handle);
        } else {
            const int key = arg == QStringLiteral("Ctrl") ? int{Qt::Key_Control}
                                                          : QKeySequence::fromString(arg)[0].key();
            QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier);
            for (int i = 0; what == QStringLiteral("hold") && i < 5; ++i) {
                QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyRelease, key,
                                                       Qt::NoModifier, QString(), true);
                QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyPress, key,
                                                       Qt::NoModifier, QString(), true);
            }
            QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier);
        }
        CueLasting(20); // the window system delivers each step during the cue
    }
}

void CueInputGateTest::inputDuringACue_data() {
    QTest::addColumn<int>("cue");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("boxes"); // the BoxLog's log after the cue
    QTest::addColumn<bool>("ends");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>(
        "caret"); // where the word field's caret stands, with the focus; -1: not asked

    const int letter = static_cast<int>(Cue::Letter);
    const int wrongWord = static_cast<int>(Cue::WrongWord);
    const QString wrong = ToQString(U"Вы ошиблись.");
    const QString wrongAnswered = wrong + QStringLiteral(" answered");
    const QString say = ToQString(U"Слово");
    const QString sayAnswered = say + QStringLiteral(" answered");

    QTest::newRow("nothing, a letter")
        << letter << QStringList{} << QStringList{} << false << 0 << -1;
    QTest::newRow("nothing, a wrong word")
        << wrongWord << QStringList{} << QStringList{wrong, wrongAnswered} << false << 0 << -1;
    // The focus is on «ход»: Tab takes it to «скажу слово», which Return then presses.
    QTest::newRow("Tab then Return presses the button the Tab reached")
        << letter << QStringList{"key Tab", "key Return"} << QStringList{say, sayAnswered} << false
        << 0 << -1;
    QTest::newRow("Ctrl then Home and Left: the caret to column 1, and a beep")
        << letter << QStringList{"key Ctrl", "key Home", "key Left"} << QStringList{} << false << 1
        << 0;
    QTest::newRow("Return closes the box that follows the cue")
        << wrongWord << QStringList{"key Return"} << QStringList{wrong} << false << 0 << -1;
    QTest::newRow("F2 shows its box after a cue that no box follows")
        << letter << QStringList{"key F2"}
        << QStringList{ToQString(U"Ход: 9"), ToQString(U"Ход: 9") + QStringLiteral(" answered")}
        << false << 0 << -1;
    QTest::newRow("F2 held down shows its box once")
        << letter << QStringList{"hold F2"}
        << QStringList{ToQString(U"Ход: 9"), ToQString(U"Ход: 9") + QStringLiteral(" answered")}
        << false << 0 << -1;
    QTest::newRow("F2 does nothing in the box that follows the cue")
        << wrongWord << QStringList{"key F2"} << QStringList{wrong, wrongAnswered} << false << 0
        << -1;
    QTest::newRow("F1 opens no about box over the box that follows the cue")
        << wrongWord << QStringList{"key F1"} << QStringList{wrong, wrongAnswered} << false << 0
        << -1;
    QTest::newRow("a click runs after a cue that no box follows")
        << letter << QStringList{"click новое слово"}
        << QStringList{ToQString(U"В слове 6 букв"),
                       ToQString(U"В слове 6 букв") + QStringLiteral(" answered")}
        << false << 0 << -1;
    QTest::newRow("a click does nothing when a box follows the cue")
        << wrongWord << QStringList{"click новое слово"} << QStringList{wrong, wrongAnswered}
        << false << 0 << -1;
    // «ход» asks for a letter; the window takes no click while that box is open.
    QTest::newRow("a click on the window behind a box that a held click opened is dropped")
        << letter << QStringList{"click ход", "click новое слово"}
        << QStringList{ToQString(U"введите букву"),
                       ToQString(U"введите букву") + QStringLiteral(" answered")}
        << false << 0 << -1;
    QTest::newRow("Esc ends the game after a cue that no box follows")
        << letter << QStringList{"key Esc"} << QStringList{} << true << 0 << -1;
    QTest::newRow("Esc closes the message box that follows the cue; the game goes on")
        << wrongWord << QStringList{"key Esc"} << QStringList{wrong} << false << 0 << -1;
    QTest::newRow("Esc cancels the input box that a held Return opened; the game goes on")
        << letter << QStringList{"key Tab", "key Return", "key Esc"} << QStringList{say} << false
        << 0 << -1;
    QTest::newRow("a close request ends the game after a cue that no box follows")
        << letter << QStringList{"close"} << QStringList{} << true << 0 << -1;
    QTest::newRow("a close request is refused by the box that follows the cue")
        << wrongWord << QStringList{"close"} << QStringList{wrong, wrongAnswered} << false << 0
        << -1;
}

void CueInputGateTest::inputDuringACue() {
    QFETCH(int, cue);
    QFETCH(QStringList, input);
    QFETCH(QStringList, boxes);
    QFETCH(bool, ends);
    QFETCH(int, beeps);
    QFETCH(int, caret);
    GameWindow& window = Window();
    int beeped = 0;
    window.SetBeep([&beeped] { ++beeped; });
    const bool letter = cue == static_cast<int>(Cue::Letter);

    // The box before the cue is answered at once: the letter «с», or the wrong word «xyz».
    std::map<QString, QString> script;
    script[ToQString(letter ? U"введите букву" : U"Слово")] =
        letter ? QStringLiteral("с") : QStringLiteral("xyz");
    BoxLog log(script);
    bool played = false;
    bool endedDuringTheCue = false;
    QString fieldDuringTheCue;
    fixture_->cues.onCue = [&](kvarlin::Cue, CueMode mode) {
        if (mode != CueMode::Synchronous || played) {
            return; // the input comes during the first synchronous cue only
        }
        played = true;
        // The window has the keyboard again once the box before the cue has gone.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Play(input);
        CueLasting(60);
        endedDuringTheCue = window.Ended();
        fieldDuringTheCue = window.Field()->text();
    };
    QPushButton* button = letter ? window.MoveButton() : window.SayWordButton();
    button->setFocus();
    button->click();
    QVERIFY(played);
    const int boxesBeforeTheCue = 2; // the box before the cue, and its answer
    // What was held runs, and the boxes it opens come and go.
    QTRY_VERIFY_WITH_TIMEOUT(window.Ended() || (OpenBox() == nullptr &&
                                                log.log.size() >= boxesBeforeTheCue + boxes.size()),
                             10000);
    ProcessUntilIdle();
    QTest::qWait(kGraceMs); // a box that should not open would be up by now
    ProcessUntilIdle();

    QVERIFY(!endedDuringTheCue); // nothing of the input acted during the cue
    // The letter that the cue opens was not shown yet: the handler had not gone on.
    QCOMPARE(fieldDuringTheCue, ToQString(U"*о***а"));
    QCOMPARE(log.log.mid(boxesBeforeTheCue), boxes);
    QCOMPARE(window.Ended(), ends);
    QCOMPARE(window.isVisible(), !ends);
    QCOMPARE(fixture_->ExitStatus(), 0);
    QCOMPARE(beeped, beeps);
    if (caret >= 0) {
        QCOMPARE(window.focusWidget(), window.Field());
        QCOMPARE(window.Field()->cursorPosition(), caret);
    }
}

} // namespace
} // namespace kvarlin::test

QTEST_MAIN(kvarlin::test::CueInputGateTest)
#include "cue_input_gate_test.moc"
