#include "ui/boxes/boxes.h"
#include "ui/field/word_field.h"
#include "ui/window/game_window.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>

// A key held down, as the X server delivers it: the press, then a release and a press for
// every repeat, all three marked as repeats by the platform, then the last release. The
// key keeps one scan code throughout.
namespace kvarlin::test {
namespace {

constexpr int kRepeats = 10;

// The time of the keys, in milliseconds, on a clock of the test's own: each key comes 40 ms
// after the one before, however fast the test sends them, as a player's keys would. (Two
// keys in one millisecond would look like the X server's repeat.)
ulong NextKeyTime() {
    static ulong time = 1000000;
    return time += 40;
}

// A key at `time`, or at the next time on the test's clock.
void SendKey(QWindow* window, QEvent::Type type, int key, bool repeat, ulong time = 0) {
    const QString text = key == Qt::Key_Return   ? QStringLiteral("\r")
                         : key == Qt::Key_Space  ? QStringLiteral(" ")
                         : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                                                 : QString();
    const quint32 scanCode = 8 + static_cast<quint32>(key & 0xff);
    QWindowSystemInterface::handleExtendedKeyEvent(window, time != 0 ? time : NextKeyTime(), type,
                                                   key, Qt::NoModifier, scanCode, 0, 0, text,
                                                   repeat);
}

void Press(QWindow* window, int key) {
    SendKey(window, QEvent::KeyPress, key, false);
}

// The repeats of a key already down, and its release, all delivered to `window`. Unless
// `known`, the platform has not seen them for repeats: each is a release and a press at
// one time, as the X server sends them.
void RepeatAndRelease(QWindow* window, int key, int repeats = kRepeats, bool known = true) {
    for (int i = 0; i < repeats; ++i) {
        const ulong time = known ? 0 : NextKeyTime();
        SendKey(window, QEvent::KeyRelease, key, known, time);
        SendKey(window, QEvent::KeyPress, key, known, time);
    }
    SendKey(window, QEvent::KeyRelease, key, false);
    ProcessUntilIdle(); // anything the repeats left behind shows
}

// Does `act` in the next box that opens, as the player does once it has the keyboard.
void InNextBox(const std::function<void(QWidget&)>& act) {
    QTimer::singleShot(5, [act] {
        QWidget* box = OpenBox();
        if (box == nullptr || !box->isVisible()) {
            InNextBox(act);
            return;
        }
        act(*box);
    });
}

class HeldKeysTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyHeldInABoxStaysInIt_data();
    void keyHeldInABoxStaysInIt();
    void keyHeldOnAButton_data();
    void keyHeldOnAButton();
    void keyHeldInTheWindowDoesNotAnswerItsBox();
    void arrowHeldInTheFieldMovesTheCaretOnEveryRepeat();
    void aKeyOpensItsBoxOnce();

private:
    GameWindow& Window() { return fixture_->Window(); }
    std::unique_ptr<WindowFixture> fixture_;
};

// Every test starts on a shown, active window before its first word.
void HeldKeysTest::init() {
    fixture_ = std::make_unique<WindowFixture>(kWords);
    ShowActive(Window());
}

void HeldKeysTest::cleanup() {
    fixture_.reset();
}

// The box: F2's, or the second word's length box after a first word (10 bucks, and 50 for
// giving up the first, unsolved word: -40). The key closes it; its repeats and release
// then come to the window, whose focus is on «новое слово».
void HeldKeysTest::keyHeldInABoxStaysInIt_data() {
    QTest::addColumn<bool>("lengthBox");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("bucks");
    QTest::addColumn<bool>("known"); // the platform knows the repeats for repeats
    for (const bool known : {true, false}) {
        const char* repeats = known ? "" : ", repeats unknown to the platform";
        QTest::addRow("Esc on the box of F2%s", repeats)
            << false << int{Qt::Key_Escape} << ToQString(U"10") << known;
        QTest::addRow("Return on the box of F2%s", repeats)
            << false << int{Qt::Key_Return} << ToQString(U"10") << known;
        QTest::addRow("Esc on the length box%s", repeats)
            << true << int{Qt::Key_Escape} << ToQString(U"-40") << known;
        QTest::addRow("Return on the length box%s", repeats)
            << true << int{Qt::Key_Return} << ToQString(U"-40") << known;
    }
}

void HeldKeysTest::keyHeldInABoxStaysInIt() {
    QFETCH(bool, lengthBox);
    QFETCH(int, key);
    QFETCH(QString, bucks);
    QFETCH(bool, known);
    GameWindow& window = Window();
    window.NewWordButton()->setFocus();
    bool pressed = false;
    const auto pressInBox = [&pressed, key](QWidget& box) {
        Press(box.windowHandle(), key);
        pressed = true;
    };
    if (lengthBox) {
        std::vector<SeenBox> first;
        AnswerNextBox(first);
        window.NewWordButton()->click();
        QCOMPARE(first.size(), 1u);
        InNextBox(pressInBox);
        window.NewWordButton()->click();
    } else {
        InNextBox(pressInBox);
        Press(window.windowHandle(), Qt::Key_F2);
    }
    QTRY_VERIFY(pressed && OpenBox() == nullptr);

    BoxAnswerer answerer({}); // any box the repeats would open
    RepeatAndRelease(window.windowHandle(), key, kRepeats, known);
    QVERIFY(answerer.seen.empty());
    QVERIFY(!window.Ended());
    QCOMPARE(window.BucksLine()->text(), ToQString(U"у вас ") + bucks + ToQString(U" буксов"));
    QVERIFY(!window.NewWordButton()->isDown());

    // A key pressed in the window after the box acts as usual.
    Press(window.windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(window.Ended());
    QCOMPARE(fixture_->ExitStatus(), 0);
}

// Held on a focused «куплю букву» before the first word: every click draws the bankruptcy
// number, and then finds nothing to buy. One press, one draw.
void HeldKeysTest::keyHeldOnAButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("known");
    for (const bool known : {true, false}) {
        const char* repeats = known ? "" : ", repeats unknown to the platform";
        QTest::addRow("Return%s", repeats) << int{Qt::Key_Return} << known;
        QTest::addRow("Enter%s", repeats) << int{Qt::Key_Enter} << known;
        QTest::addRow("Space%s", repeats) << int{Qt::Key_Space} << known;
    }
}

void HeldKeysTest::keyHeldOnAButton() {
    QFETCH(int, key);
    QFETCH(bool, known);
    GameWindow& window = Window();
    window.BuyLetterButton()->setFocus();
    Press(window.windowHandle(), key);
    RepeatAndRelease(window.windowHandle(), key, kRepeats, known);
    QCOMPARE(fixture_->random.draws, 1u);
    QVERIFY(!window.BuyLetterButton()->isDown());
    QCOMPARE(QApplication::focusWidget(), window.BuyLetterButton());
}

// Return on a focused «новое слово» opens the length box; the key's repeats come to the box
// and leave it open, for the player to read.
void HeldKeysTest::keyHeldInTheWindowDoesNotAnswerItsBox() {
    GameWindow& window = Window();
    window.NewWordButton()->setFocus();
    bool stayedOpen = false;
    bool answered = false;
    InNextBox([&](QWidget& box) {
        RepeatAndRelease(box.windowHandle(), Qt::Key_Return);
        stayedOpen = OpenBox() == &box && box.isVisible();
        box.findChildren<QPushButton*>().front()->click();
        answered = true;
    });
    Press(window.windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(answered && OpenBox() == nullptr);
    QVERIFY(stayedOpen);
    QCOMPARE(window.BucksLine()->text(), ToQString(U"у вас 10 буксов"));
    QCOMPARE(fixture_->cues.played.size(), 1u); // one new word's cue: one word drawn
}

// Repeats act where their key was pressed: each moves the caret one letter on.
void HeldKeysTest::arrowHeldInTheFieldMovesTheCaretOnEveryRepeat() {
    GameWindow& window = Window();
    std::vector<SeenBox> seen;
    AnswerNextBox(seen);
    window.NewWordButton()->click(); // «*о***а»
    QCOMPARE(seen.size(), 1u);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Field()->setFocus();
    window.Field()->setCursorPosition(0);
    Press(window.windowHandle(), Qt::Key_Right);
    RepeatAndRelease(window.windowHandle(), Qt::Key_Right, 3);
    QCOMPARE(window.Field()->cursorPosition(), 4);
}

// F2, F3, F5 and F1 open their box from the window's own filter of keys; the box's filter
// joins the program's while it is open, and the key still opens one box only.
void HeldKeysTest::aKeyOpensItsBoxOnce() {
    GameWindow& window = Window();
    window.NewWordButton()->setFocus();
    BoxAnswerer answerer({});
    for (const int key : {int{Qt::Key_F2}, int{Qt::Key_F3}, int{Qt::Key_F5}, int{Qt::Key_F1}}) {
        Press(window.windowHandle(), key);
        SendKey(window.windowHandle(), QEvent::KeyRelease, key, false);
        ProcessUntilIdle();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    std::vector<QString> texts;
    for (const SeenBox& box : answerer.seen) {
        texts.push_back(box.text);
    }
    const std::vector<QString> expected = {
        ToQString(U"Ход: 10"), ToQString(U"У вас 10 буксов"), ToQString(U"Вы новичок!"),
        ToQString(U"Угадывайте слова, копите буксы и становитесь кварлином!")};
    QCOMPARE(texts, expected);
}

} // namespace
} // namespace kvarlin::test

QTEST_MAIN(kvarlin::test::HeldKeysTest)
#include "held_keys_test.moc"
