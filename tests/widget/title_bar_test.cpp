// The title bar the game draws for itself under Wayland, where Qt's own would offer a
// maximise button: what it shows, that it keeps the window's client area as designed, and
// that its buttons do what the frame's own buttons do. Offscreen the bar is added by hand.
#include "ui/field/word_field.h"
#include "ui/frame/title_bar.h"
#include "ui/input/cue_wait.h"
#include "ui/layout/window_layout.h"
#include "ui/window/game_window.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

// Declared before the first use, so that every build sees the same metatype.
Q_DECLARE_METATYPE(kvarlin::TitleButtons)

namespace kvarlin::test {
namespace {

QWidget* BarOf(QWidget& window) {
    return window.findChild<QWidget*>(QStringLiteral("titleBar"));
}

// The bar's buttons, left to right, by the names a screen reader reads.
QStringList ButtonNames(QWidget& bar) {
    QList<QAbstractButton*> buttons = bar.findChildren<QAbstractButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QStringList names;
    for (QAbstractButton* button : buttons) {
        names << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    }
    return names;
}

QAbstractButton* Button(QWidget& window, const char* name) {
    return BarOf(window)->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

void ShowWithBar(GameWindow& window) {
    AddTitleBar(window, TitleButtons::MinimiseAndClose);
    QVERIFY(window.Load());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

class TitleBarTest : public QObject {
    Q_OBJECT

private slots:
    void barShowsTheTitleAndItsButtons_data();
    void barShowsTheTitleAndItsButtons();
    void theWindowKeepsItsClientAreaAndControls();
    void closeButtonEndsTheGame();
    void closeButtonEndsTheGameDuringACue();
    void minimiseButtonMinimises();
};

void TitleBarTest::barShowsTheTitleAndItsButtons_data() {
    QTest::addColumn<TitleButtons>("buttons");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("main window") << TitleButtons::MinimiseAndClose
                                 << QStringList{ToQString(U"свернуть"), ToQString(U"закрыть")};
    QTest::newRow("box") << TitleButtons::None << QStringList{};
}

void TitleBarTest::barShowsTheTitleAndItsButtons() {
    QFETCH(TitleButtons, buttons);
    QFETCH(QStringList, names);
    QDialog window;
    window.setWindowTitle(ToQString(U"Игра"));
    auto* column = new QVBoxLayout(&window);
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* text = new QLabel(ToQString(U"Не найден файл со словами words.dat."), &window);
    column->addWidget(text);
    AddTitleBar(window, buttons);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QWidget* bar = BarOf(window);
    QVERIFY(bar != nullptr);
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    // Inside a 1-pixel outline, all along the top; nothing of the box lies under the bar.
    QCOMPARE(bar->geometry(), QRect(1, 1, window.width() - 2, bar->height()));
    QVERIFY(bar->height() > 0);
    QVERIFY(text->geometry().top() > bar->geometry().bottom());
    const QImage picture = window.grab().toImage();
    const QColor outline = window.palette().color(QPalette::Dark);
    const QRect edge = window.rect();
    for (const QPoint& at : {edge.topLeft(), edge.bottomRight(), QPoint(0, edge.center().y()),
                             QPoint(edge.center().x(), edge.bottom())}) {
        QCOMPARE(picture.pixelColor(at).rgb(), outline.rgb());
    }
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("caption"))->text(), ToQString(U"Игра"));
    QCOMPARE(ButtonNames(*bar), names);
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(InTitleBar(button));
    }
    QVERIFY(InTitleBar(bar));
    QVERIFY(!InTitleBar(text));
    // The caption reads at 4.5:1 or better on the bar, active and inactive; the old
    // inactive bar, white on #B8B8B8, read at about 2:1.
    QCOMPARE(qRound(Contrast(Qt::white, Qt::black) * 100), 2100);
    QCOMPARE(qRound(Contrast(Qt::white, QColor(0xB8, 0xB8, 0xB8)) * 100), 198);
    for (const bool active : {true, false}) {
        QWindowSystemInterface::handleWindowActivated(active ? window.windowHandle() : nullptr);
        QTRY_COMPARE(window.isActiveWindow(), active);
        const QImage bar_picture = bar->grab().toImage();
        const QColor ground = bar_picture.pixelColor(2, 2);
        const QColor ink = bar->findChild<QLabel*>(QStringLiteral("caption"))
                               ->palette()
                               .color(QPalette::WindowText);
        QVERIFY2(
            Contrast(ink, ground) >= 4.5,
            qPrintable(
                QStringLiteral("%1 on %2, active %3").arg(ink.name(), ground.name()).arg(active)));
    }
    // The bar follows the title.
    window.setWindowTitle(ToQString(U"Кварлин слов"));
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("caption"))->text(),
             ToQString(U"Кварлин слов"));
}

void TitleBarTest::theWindowKeepsItsClientAreaAndControls() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowWithBar(window);
    QWidget* bar = BarOf(window);
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("caption"))->text(),
             ToQString(U"\"Кварлин слов\""));
    QCOMPARE(bar->geometry(), QRect(1, 1, window.width() - 2, bar->height()));
    // Top to bottom: the bar, the menu bar, the client area at its size, and only the
    // outline beside them.
    const WindowLayout& layout = GameWindowLayout();
    QCOMPARE(window.menuBar()->geometry().top(), bar->geometry().bottom() + 1);
    QCOMPARE(window.centralWidget()->geometry(),
             QRect(QPoint(1, window.menuBar()->geometry().bottom() + 1), ClientPixels(layout)));
    QCOMPARE(window.size(), QSize(ClientPixels(layout).width() + 2,
                                  window.centralWidget()->geometry().bottom() + 2));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // The controls keep their places in the client area.
    QCOMPARE(window.Field()->geometry(), Pixels(ControlOf(layout, Role::WordField).place));
    QCOMPARE(window.SayWordButton()->geometry(),
             Pixels(ControlOf(layout, Role::SayWordButton).place));
}

void TitleBarTest::closeButtonEndsTheGame() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowWithBar(window);
    QTest::mouseClick(Button(window, "close"), Qt::LeftButton);
    QVERIFY(window.Ended());
    QCOMPARE(fixture.ExitStatus(), 0);
    QVERIFY(!window.isVisible());
}

// The frame's close during a cue is a close request like the window manager's: it waits for
// the cue's end, and the game ends once the cue's handler has run to its end.
void TitleBarTest::closeButtonEndsTheGameDuringACue() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowWithBar(window);
    BoxAnswerer answerer({QStringLiteral("с")});
    window.NewWordButton()->click(); // «собака», shown as «*о***а»
    QTRY_COMPARE(answerer.seen.size(), 1u);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    bool endedWithinTheCue = true;
    fixture.cues.onCue = [&](Cue, CueMode mode) {
        if (mode != CueMode::Synchronous) {
            return;
        }
        ClickThroughWindowSystem(window, *Button(window, "close"));
        CueLasting(100);
        endedWithinTheCue = window.Ended();
    };
    window.MoveButton()->click(); // «ход», answered with «с»: its letter's cue
    ProcessUntilIdle();
    QCOMPARE(fixture.cues.played.back().file, std::string("op.wav"));
    QVERIFY(!endedWithinTheCue);
    QVERIFY(window.Ended());
    QCOMPARE(window.Field()->text(), ToQString(U"со***а")); // the handler ran to its end
    QCOMPARE(fixture.ExitStatus(), 0);
    QCOMPARE(answerer.seen.size(), 2u);
    QCOMPARE(answerer.seen.back().text, ToQString(U"введите букву"));
}

void TitleBarTest::minimiseButtonMinimises() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowWithBar(window);
    QTest::mouseClick(Button(window, "minimise"), Qt::LeftButton);
    QTRY_VERIFY(window.isMinimized());
    QVERIFY(!window.Ended());
}

} // namespace
} // namespace kvarlin::test

QTEST_MAIN(kvarlin::test::TitleBarTest)
#include "title_bar_test.moc"
