#include "ui/field/word_field.h"
#include "ui/input/cue_wait.h"
#include "ui/window/game_window.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace kvarlin::test {
namespace {

// The offscreen platform gives the activation back to the window only when asked.
void Reactivate(GameWindow& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void DrawWord(GameWindow& window) {
    std::vector<SeenBox> seen;
    AnswerNextBox(seen);
    window.NewWordButton()->click();
    QCOMPARE(seen.size(), 1u);
    QCOMPARE(seen[0].text, ToQString(U"В слове 6 букв"));
    QCOMPARE(window.Field()->text(), ToQString(U"*о***а"));
    Reactivate(window);
}

// The window with a word in play: every test starts on a shown, active window that has
// drawn «собака», shown as «*о***а».
class GameWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reportKeysWorkFromTheFieldAndTheCaretStillMoves();
    void ctrlMovesTheFocusIntoTheField();
    void escEndsTheProgram();
    void inputDuringASynchronousCueWaitsForItsEnd();
    void thePlayerCannotChangeTheWordField();
    void keysInTheWindow_data();
    void keysInTheWindow();
    void closingTheWindowEndsTheProgram();
    void theCaretShowsInTheTextColour();
    void controlsHaveRussianAccessibleNames();

private:
    GameWindow& Window() { return fixture_->Window(); }
    std::unique_ptr<WindowFixture> fixture_;
};

void GameWindowTest::init() {
    fixture_ = std::make_unique<WindowFixture>(kWords);
    ShowActive(Window());
    DrawWord(Window());
}

void GameWindowTest::cleanup() {
    fixture_.reset();
}

void GameWindowTest::reportKeysWorkFromTheFieldAndTheCaretStillMoves() {
    GameWindow& window = Window();
    window.Field()->setFocus();
    window.Field()->setCursorPosition(0);
    QCOMPARE(QApplication::focusWidget(), window.Field());

    std::vector<SeenBox> seen;
    AnswerNextBox(seen);
    QTest::keyClick(window.Field(), Qt::Key_F2);
    Reactivate(window);
    AnswerNextBox(seen);
    QTest::keyClick(window.Field(), Qt::Key_F3, Qt::ShiftModifier); // modifiers are not read
    QCOMPARE(seen.size(), 2u);
    QCOMPARE(seen[0].text, ToQString(U"Ход: 10"));
    QCOMPARE(seen[1].text, ToQString(U"У вас 10 буксов"));
    Reactivate(window);
    QCOMPARE(QApplication::focusWidget(), window.Field());
    // The key preview consumes nothing: the field still moves its caret.
    QTest::keyClick(window.Field(), Qt::Key_Right);
    QCOMPARE(window.Field()->cursorPosition(), 1);
    QTest::keyClick(window.Field(), Qt::Key_End);
    QCOMPARE(window.Field()->cursorPosition(), 6);
}

void GameWindowTest::ctrlMovesTheFocusIntoTheField() {
    GameWindow& window = Window();
    window.BuyLetterButton()->setFocus();
    QTest::keyClick(window.BuyLetterButton(), Qt::Key_Control);
    QCOMPARE(QApplication::focusWidget(), window.Field());
}

void GameWindowTest::escEndsTheProgram() {
    GameWindow& window = Window();
    QTest::keyClick(window.NewWordButton(), Qt::Key_Escape);
    QVERIFY(window.Ended());
    QCOMPARE(fixture_->ExitStatus(), 0);
    QVERIFY(!window.isVisible());
    // Nothing of the game runs any more.
    window.NewWordButton()->click();
    QCOMPARE(window.BucksLine()->text(), ToQString(U"у вас 10 буксов"));
}

// A click that comes while a cue holds a handler is queued by the window system; the
// window repaints meanwhile but runs no handler until the cue has ended.
void GameWindowTest::inputDuringASynchronousCueWaitsForItsEnd() {
    GameWindow& window = Window();

    BoxAnswerer answerer({QStringLiteral("с")});
    std::size_t cuesWhenTheCueEnded = 0;
    fixture_->cues.onCue = [&](Cue, CueMode mode) {
        if (mode != CueMode::Synchronous) {
            return;
        }
        // The player clicks «новое слово» as the cue starts.
        ClickThroughWindowSystem(window, *window.NewWordButton());
        CueLasting(200);
        cuesWhenTheCueEnded = fixture_->cues.played.size();
    };
    // «с» opens position 1 of «собака»: "op.wav" plays to its end before the letter shows.
    window.MoveButton()->click();
    QCOMPARE(window.Field()->text(), ToQString(U"со***а"));
    QTRY_COMPARE(answerer.seen.size(), 2u);
    // Nothing of the click ran during the cue: new.wav, sound.wav and op.wav had played.
    QCOMPARE(cuesWhenTheCueEnded, 3u);
    QCOMPARE(answerer.seen[0].text, ToQString(U"введите букву"));
    QCOMPARE(answerer.seen[1].text, ToQString(U"В слове 6 букв"));
    QCOMPARE(fixture_->cues.played.size(), 4u);
    QCOMPARE(fixture_->cues.played[3].file, std::string("new.wav"));
    // +10 for the letter, then -50 for giving the word up.
    QCOMPARE(window.BucksLine()->text(), ToQString(U"у вас -30 буксов"));
}

// Only the game writes the field; the player moves the caret and selects, nothing more.
void GameWindowTest::thePlayerCannotChangeTheWordField() {
    GameWindow& window = Window();
    WordField* field = window.Field();
    field->setFocus();
    field->setCursorPosition(3);
    QApplication::clipboard()->setText(QStringLiteral("кот"));
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), ToQString(U"*о***а"));
    QCOMPARE(window.State().mask, U"*о***а");
    // The caret and the selection still move.
    QTest::keyClick(field, Qt::Key_Left);
    QCOMPARE(field->cursorPosition(), 2);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(field->selectedText(), ToQString(U"*"));
}

void GameWindowTest::closingTheWindowEndsTheProgram() {
    GameWindow& window = Window();
    QVERIFY(window.close()); // in the middle of a word, with no question
    QVERIFY(window.Ended());
    QCOMPARE(fixture_->ExitStatus(), 0);
}

// The word field draws its caret in its text colour, two pixels wide, where the caret is.
void GameWindowTest::theCaretShowsInTheTextColour() {
    GameWindow& window = Window();
    WordField* field = window.Field();
    field->setFocus();
    const QColor text = field->palette().color(QPalette::Text);
    const QColor ground = field->palette().color(QPalette::Base);
    QCOMPARE(ground, QColor(128, 128, 128)); // the grey on which an inverted caret vanishes

    // Whether a whole column of the caret's height is drawn in the text colour.
    const auto caretColumn = [&](const QImage& image, int x, const QRect& caret) {
        for (int y = caret.top() + 2; y < caret.bottom() - 2; ++y) {
            if (image.pixelColor(x, y) != text) {
                return false;
            }
        }
        return true;
    };
    int lastLeft = -1;
    for (const int position : {0, 1}) {
        field->setCursorPosition(position);
        const QRect caret = field->CaretRect();
        QVERIFY(caret.left() > lastLeft);
        lastLeft = caret.left();
        const QImage image = field->grab().toImage();
        QVERIFY(caretColumn(image, caret.left(), caret));
        QVERIFY(caretColumn(image, caret.left() + 1, caret));
        if (position == 0) {
            // Before the first letter: ground on its left, then the caret.
            QCOMPARE(image.pixelColor(caret.left() - 2, caret.center().y()), ground);
        }
    }
    // Without the focus there is no caret.
    window.NewWordButton()->setFocus();
    const QImage unfocused = field->grab().toImage();
    QVERIFY(!caretColumn(unfocused, field->CaretRect().left(), field->CaretRect()));
}

// A screen reader reads the status lines by their texts, the word field by its name and
// description, and the buttons by their captions.
void GameWindowTest::controlsHaveRussianAccessibleNames() {
    GameWindow& window = Window();
    const auto name = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    QCOMPARE(name(window.BucksLine()), ToQString(U"у вас 10 буксов"));
    QCOMPARE(name(window.MovesLine()), ToQString(U"ход: 10"));
    QCOMPARE(name(window.RankLine()), ToQString(U"играет: новичок"));
    QCOMPARE(name(window.Field()), ToQString(U"слово"));
    // The application and the menu «?» under names that say what they are.
    QCOMPARE(QAccessible::queryAccessibleInterface(qApp)->text(QAccessible::Name),
             ToQString(U"Кварлин слов"));
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window.menuBar());
    QCOMPARE(bar->childCount(), 1);
    QCOMPARE(bar->child(0)->text(QAccessible::Name), ToQString(U"Справка"));
    QCOMPARE(bar->child(0)->role(), QAccessible::MenuItem);
    QCOMPARE(window.menuBar()->actions()[0]->text(), QStringLiteral("?"));
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(window.Field());
    QVERIFY(field->text(QAccessible::Description).contains(ToQString(U"звёздочки")));
    QCOMPARE(field->text(QAccessible::Value), ToQString(U"*о***а"));
    QVERIFY(field->state().readOnly);
    QCOMPARE(name(window.NewWordButton()), ToQString(U"новое слово"));
    QCOMPARE(name(window.MoveButton()), ToQString(U"ход"));
    QCOMPARE(name(window.SayWordButton()), ToQString(U"скажу слово"));
    QCOMPARE(name(window.BuyLetterButton()), ToQString(U"куплю букву"));
    for (QLabel* line : {window.BucksLine(), window.MovesLine(), window.RankLine()}) {
        QVERIFY(
            !QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description).isEmpty());
    }
}

void GameWindowTest::keysInTheWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("inField"); // pressed in the word field, else on a button
    QTest::addColumn<QString>("box");  // the box's text, or none
    QTest::addColumn<bool>("toField"); // the focus goes to the word field
    QTest::addColumn<bool>("ends");
    const int none = Qt::NoModifier;
    const QString noBox;
    QTest::newRow("F2 on a button")
        << int{Qt::Key_F2} << none << false << ToQString(U"Ход: 10") << false << false;
    QTest::newRow("F2 in the field")
        << int{Qt::Key_F2} << none << true << ToQString(U"Ход: 10") << false << false;
    QTest::newRow("Shift+F2, modifiers unread") << int{Qt::Key_F2} << int{Qt::ShiftModifier}
                                                << false << ToQString(U"Ход: 10") << false << false;
    QTest::newRow("F3") << int{Qt::Key_F3} << none << true << ToQString(U"У вас 10 буксов") << false
                        << false;
    QTest::newRow("F5") << int{Qt::Key_F5} << none << false << ToQString(U"Вы новичок!") << false
                        << false;
    QTest::newRow("F1, the menu's shortcut")
        << int{Qt::Key_F1} << none << false
        << ToQString(U"Угадывайте слова, копите буксы и становитесь кварлином!") << false << false;
    QTest::newRow("Ctrl") << int{Qt::Key_Control} << none << false << noBox << true << false;
    QTest::newRow("Esc on a button")
        << int{Qt::Key_Escape} << none << false << noBox << false << true;
    QTest::newRow("Esc in the field")
        << int{Qt::Key_Escape} << none << true << noBox << false << true;
    for (const int key : {int{Qt::Key_F4}, int{Qt::Key_F6}, int{Qt::Key_A}, int{Qt::Key_5},
                          int{Qt::Key_Home}, int{Qt::Key_Shift}}) {
        QTest::addRow("%s does nothing", qPrintable(QKeySequence(key).toString()))
            << key << none << false << noBox << false << false;
    }
}

// A key pressed in the window, with a word in play: the box it opens, where the focus goes
// and whether the program ends. Whatever it does, the game's state stays as it was.
void GameWindowTest::keysInTheWindow() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, inField);
    QFETCH(QString, box);
    QFETCH(bool, toField);
    QFETCH(bool, ends);
    GameWindow& window = Window();
    QWidget* target = inField ? static_cast<QWidget*>(window.Field())
                              : static_cast<QWidget*>(window.BuyLetterButton());
    target->setFocus();
    const GameState before = window.State();

    std::vector<SeenBox> seen;
    {
        BoxAnswerer answerer({});
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        ProcessUntilIdle(); // a box that should not open would be up by now
        seen = answerer.seen;
    }
    std::vector<QString> texts;
    for (const SeenBox& shown : seen) {
        texts.push_back(shown.text);
    }
    QCOMPARE(texts, box.isNull() ? std::vector<QString>{} : std::vector<QString>{box});
    if (!ends) {
        Reactivate(window);
        QCOMPARE(QApplication::focusWidget(), toField ? window.Field() : target);
    }
    QCOMPARE(window.Ended(), ends);
    QCOMPARE(window.isVisible(), !ends);
    QVERIFY(window.State() == before);
}

} // namespace
} // namespace kvarlin::test

QTEST_MAIN(kvarlin::test::GameWindowTest)
#include "game_window_test.moc"
