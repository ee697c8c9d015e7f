// The window as it starts, before the first word: its look, its status lines and buttons,
// its menu, and a start-up without a word list.
#include "ui/boxes/boxes.h"
#include "ui/field/word_field.h"
#include "ui/layout/window_layout.h"
#include "ui/window/game_window.h"
#include "window_fixture.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <utility>

namespace kvarlin::test {
namespace {

// Sends `key` straight to the next box that opens, as `xdotool key --window BOX` does.
void PressInNextBox(int key) {
    QTimer::singleShot(10, [key] {
        QWidget* box = OpenBox();
        if (box == nullptr || !box->isVisible()) {
            PressInNextBox(key);
            return;
        }
        QTest::keyClick(box, Qt::Key(key));
    });
}

class WindowStartTest : public QObject {
    Q_OBJECT

private slots:
    void windowLooksAsDesigned();
    void startUpShowsTheStatusLinesAndThreeButtons();
    void menuBoxesShowTheirTexts();
    void missingWordFileEndsBeforeTheWindowShows();
    void ctrlDoesNothingBeforeTheFirstWord();
};

void WindowStartTest::windowLooksAsDesigned() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowExposed(window);

    QCOMPARE(window.windowTitle(), ToQString(U"\"Кварлин слов\""));
    // What the window system is given, and the smoke test reads back from it.
    QCOMPARE(window.windowHandle()->title(), ToQString(U"\"Кварлин слов\""));
    const WindowLayout& layout = GameWindowLayout();
    QCOMPARE(window.centralWidget()->size(), ClientPixels(layout));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    // A maximise or a fullscreen asked from outside (a compositor's shortcut) is undone.
    const QSize size = window.size();
    for (const Qt::WindowState asked : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        window.windowHandle()->setWindowStates(asked);
        QTRY_VERIFY(!(window.windowState() & asked));
        QCOMPARE(window.size(), size);
    }

    // Twips are 15 to a pixel, rounded to the nearest: 7 twips are 0.47 pixels, 8 are 0.53;
    // 1012 are 67.47, 1013 are 67.53.
    const std::pair<int, int> rounded[] = {{0, 0},  {7, 0},  {8, 1},     {15, 1},
                                           {22, 1}, {23, 2}, {1012, 67}, {1013, 68}};
    for (const auto& [twips, pixels] : rounded) {
        QCOMPARE(Px(twips), pixels);
    }
    // Each control of its role at its place in the layout; the buttons with their captions.
    struct Shown {
        QWidget* control;
        Role role;
        const char32_t* caption;
    };
    const Shown shown[] = {
        {window.Field(), Role::WordField, U""},
        {window.MoveButton(), Role::MoveButton, U"ход"},
        {window.NewWordButton(), Role::NewWordButton, U"новое слово"},
        {window.BuyLetterButton(), Role::BuyLetterButton, U"куплю букву"},
        {window.SayWordButton(), Role::SayWordButton, U"скажу слово"},
    };
    for (const Shown& one : shown) {
        QCOMPARE(one.control->geometry(), Pixels(ControlOf(layout, one.role).place));
        if (auto* button = qobject_cast<QPushButton*>(one.control)) {
            QCOMPARE(button->text(), ToQString(one.caption));
        }
    }
    // Labels keep their top-left corner and take the size of their text.
    const std::pair<QLabel*, Role> lines[] = {{window.RankLine(), Role::RankLine},
                                              {window.MovesLine(), Role::MovesLine},
                                              {window.BucksLine(), Role::BucksLine}};
    for (const auto& [line, role] : lines) {
        QCOMPARE(line->pos(), Pixels(ControlOf(layout, role).place).topLeft());
        QCOMPARE(line->size(), line->sizeHint());
    }
    // Every control lies in the client area, and none covers another: the status lines as
    // their texts stand now, the rest at their places.
    const QRect client(QPoint(0, 0), ClientPixels(layout));
    const QList<QWidget*> controls =
        window.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), qsizetype{kControlCount});
    for (QWidget* control : controls) {
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
        for (QWidget* other : controls) {
            QVERIFY(other == control || !other->geometry().intersects(control->geometry()));
        }
    }

    QCOMPARE(window.NewWordButton()->nextInFocusChain(), window.Field());
    QCOMPARE(window.Field()->nextInFocusChain(), window.MoveButton());
    QCOMPARE(window.MoveButton()->nextInFocusChain(), window.SayWordButton());
    QCOMPARE(window.SayWordButton()->nextInFocusChain(), window.BuyLetterButton());
    QCOMPARE(window.Field()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

void WindowStartTest::startUpShowsTheStatusLinesAndThreeButtons() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowExposed(window);
    QCOMPARE(window.BucksLine()->text(), ToQString(U"у вас 10 буксов"));
    QCOMPARE(window.MovesLine()->text(), ToQString(U"ход: 10"));
    QCOMPARE(window.RankLine()->text(), ToQString(U"играет: новичок"));
    QVERIFY(!window.Field()->isVisible());
    QVERIFY(!window.MoveButton()->isVisible());
    QVERIFY(window.NewWordButton()->isVisible());
    QVERIFY(window.SayWordButton()->isVisible());
    QVERIFY(window.BuyLetterButton()->isVisible());
    QCOMPARE(window.Field()->font().pointSizeF(), 14.0);
    QVERIFY(window.Field()->font().bold());
    QCOMPARE(window.State().wordList.lines.size(), kWords.size());
}

void WindowStartTest::menuBoxesShowTheirTexts() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    QVERIFY(window.Load());
    window.show();
    const QList<QAction*> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->text(), QStringLiteral("?"));
    const QList<QAction*> items = menus[0]->menu()->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), ToQString(U"о игре"));
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(items[1]->text(), ToQString(U"горячие клавиши"));
    QVERIFY(items[1]->shortcut().isEmpty());

    std::vector<SeenBox> seen;
    AnswerNextBox(seen);
    items[0]->trigger();
    AnswerNextBox(seen);
    items[1]->trigger();
    QCOMPARE(seen.size(), 2u);
    QCOMPARE(seen[0].title, ToQString(U"Игра"));
    QCOMPARE(seen[0].text, ToQString(U"Угадывайте слова, копите буксы и становитесь кварлином!"));
    QCOMPARE(seen[1].text,
             ToQString(U"f2- ход\nf3- буксы\nf5- уровень\nctrl- переход к текстовому окну"));
    QCOMPARE(window.BucksLine()->text(), ToQString(U"у вас 10 буксов"));

    // F1 is the menu item's own shortcut, before any word.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    AnswerNextBox(seen);
    QTest::keyClick(window.NewWordButton(), Qt::Key_F1);
    QCOMPARE(seen.size(), 3u);
    QCOMPARE(seen[2].text, seen[0].text);

    // Without an active window (no window manager gave it the focus) the menu's shortcut
    // does not fire; F1 comes to the window as a key and opens the about box all the same.
    QWindowSystemInterface::handleWindowActivated(nullptr);
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    AnswerNextBox(seen);
    QTest::keyClick(window.NewWordButton(), Qt::Key_F1);
    QCOMPARE(seen.size(), 4u);
    QCOMPARE(seen[3].text, seen[0].text);

    // Keys sent to a box stay in it: Esc closes the about box, and the game goes on.
    PressInNextBox(Qt::Key_Escape);
    items[0]->trigger();
    QVERIFY(OpenBox() == nullptr);
    QVERIFY(!window.Ended());
}

void WindowStartTest::missingWordFileEndsBeforeTheWindowShows() {
    WindowFixture fixture({});
    std::vector<SeenBox> seen;
    AnswerNextBox(seen);
    QVERIFY(!fixture.Window().Load());
    QCOMPARE(fixture.ExitStatus(), 1);
    QVERIFY(!fixture.Window().isVisible());
    QCOMPARE(seen.size(), 1u);
    QCOMPARE(seen[0].title, ToQString(U"Игра"));
    QVERIFY(seen[0].text.startsWith(ToQString(U"Не найден файл со словами words.dat.\n\n")));
    // Where the game looked, and what helps.
    QVERIFY(seen[0].text.contains(QLatin1Char('\n') + fixture.dir.path() + QLatin1Char('\n')));
    QVERIFY(seen[0].text.contains(QStringLiteral("man kvarlin")));
    // The box stood in the middle of the screen, the window never having shown.
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2(qAbs(seen[0].centre.x() - middle.x()) <= 2 &&
                 qAbs(seen[0].centre.y() - middle.y()) <= 2,
             qPrintable(QStringLiteral("at %1,%2, the middle %3,%4")
                            .arg(seen[0].centre.x())
                            .arg(seen[0].centre.y())
                            .arg(middle.x())
                            .arg(middle.y())));
    QVERIFY(QDir(fixture.dir.path()).isEmpty()); // nothing was created
}

void WindowStartTest::ctrlDoesNothingBeforeTheFirstWord() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowActive(window);
    // No word yet: the field is hidden and Ctrl does nothing.
    QTest::keyClick(window.SayWordButton(), Qt::Key_Control);
    QCOMPARE(QApplication::focusWidget(), window.NewWordButton());
}

} // namespace
} // namespace kvarlin::test

QTEST_MAIN(kvarlin::test::WindowStartTest)
#include "window_start_test.moc"
