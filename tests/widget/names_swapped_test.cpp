// The game built with «ход» and «скажу слово» under each other's screen-reader names: the
// window it makes names them so, and every caption, place and other name stays the game's.
#include "ui/field/word_field.h"
#include "ui/layout/window_layout.h"
#include "ui/layout/window_layout_table.h"
#include "ui/window/game_window.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QtTest>

namespace kvarlin::test {
namespace {

class NamesSwappedTest : public QObject {
    Q_OBJECT

private slots:
    void moveAndSayWordSwapTheirNamesOnly();
};

void NamesSwappedTest::moveAndSayWordSwapTheirNamesOnly() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowExposed(window);
    const auto name = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    QCOMPARE(name(window.MoveButton()), ToQString(U"скажу слово"));
    QCOMPARE(name(window.SayWordButton()), ToQString(U"ход"));
    QCOMPARE(window.MoveButton()->text(), ToQString(U"ход"));
    QCOMPARE(window.SayWordButton()->text(), ToQString(U"скажу слово"));
    QCOMPARE(name(window.NewWordButton()), ToQString(U"новое слово"));
    QCOMPARE(name(window.BuyLetterButton()), ToQString(U"куплю букву"));
    QCOMPARE(name(window.Field()), ToQString(U"слово"));
    // Nothing else of the game's layout differs.
    const WindowLayout& swapped = GameWindowLayout();
    for (std::size_t row = 0; row < kControlCount; ++row) {
        const ControlLayout& mine = swapped.controls[row];
        const ControlLayout& game = kWindowLayout.controls[row];
        QVERIFY(mine.role == game.role);
        QVERIFY(mine.caption == game.caption);
        QCOMPARE(Pixels(mine.place), Pixels(game.place));
        QVERIFY(mine.accessibleName == game.accessibleName || mine.role == Role::MoveButton ||
                mine.role == Role::SayWordButton);
    }
}

} // namespace
} // namespace kvarlin::test

QTEST_MAIN(kvarlin::test::NamesSwappedTest)
#include "names_swapped_test.moc"
