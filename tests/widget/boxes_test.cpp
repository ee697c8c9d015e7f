// The game's boxes: their buttons, in one order under every desktop's button layout, and
// where they open beside the window.
#include "ui/boxes/boxes.h"
#include "ui/field/word_field.h"
#include "ui/window/game_window.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <functional>

namespace kvarlin::test {
namespace {

// A desktop whose dialogs order their buttons by `layout` and draw icons on them.
class DesktopStyle final : public QProxyStyle {
public:
    explicit DesktopStyle(QDialogButtonBox::ButtonLayout layout)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), layout_(layout) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonLayout) {
            return layout_;
        }
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    QDialogButtonBox::ButtonLayout layout_;
};

// Runs `look` on the next box that opens, then answers it with its first button.
void LookAtNextBox(std::function<void(QDialog*)> look) {
    QTimer::singleShot(10, [look] {
        auto* box = qobject_cast<QDialog*>(OpenBox());
        if (box == nullptr || !box->isVisible()) {
            LookAtNextBox(look);
            return;
        }
        look(box);
        if (box->isVisible()) {
            box->findChildren<QPushButton*>().front()->click();
        }
    });
}

// The box's buttons from left to right.
QList<QPushButton*> ButtonsInOrder(QDialog* box) {
    QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

QStringList Captions(const QList<QPushButton*>& buttons) {
    QStringList captions;
    for (const QPushButton* button : buttons) {
        captions << button->text();
    }
    return captions;
}

class BoxesTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsKeepOneOrderUnderEveryLayout_data();
    void buttonsKeepOneOrderUnderEveryLayout();
    void boxesOpenBesideTheWord_data();
    void boxesOpenBesideTheWord();
    void theWindowTakesNoInputWhileABoxIsOpen();
    void aLostBoxComesBackAndTakesTheKeys();
};

void BoxesTest::buttonsKeepOneOrderUnderEveryLayout_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("Windows") << int{QDialogButtonBox::WinLayout};
    QTest::newRow("Mac") << int{QDialogButtonBox::MacLayout};
    QTest::newRow("KDE") << int{QDialogButtonBox::KdeLayout};
    QTest::newRow("GNOME") << int{QDialogButtonBox::GnomeLayout};
}

// Whatever the desktop's order, «Да» is left of «Нет» and the default, «ОК» left of
// «Отмена»; no button has an icon or a mnemonic; Esc and closing leave the Yes/No box open.
void BoxesTest::buttonsKeepOneOrderUnderEveryLayout() {
    QFETCH(int, layout);
    const QString style = QApplication::style()->name();
    QApplication::setStyle(new DesktopStyle(QDialogButtonBox::ButtonLayout(layout)));
    QWidget window;
    window.show();
    const BoxOwner owner{&window, QRect()};

    struct Seen {
        QStringList captions;
        QString defaultCaption;
        bool plain = true; // no icon, no mnemonic
        QString name;      // what a screen reader reads for the box, its text and buttons
        QStringList readTexts;
        bool stayedOpen = false;
    };
    const auto look = [](Seen& seen, bool refusal) {
        return [&seen, refusal](QDialog* box) {
            const QList<QPushButton*> buttons = ButtonsInOrder(box);
            seen.captions = Captions(buttons);
            for (QPushButton* button : buttons) {
                seen.plain = seen.plain && button->icon().isNull() &&
                             !button->text().contains(u'&') && button->shortcut().isEmpty();
                if (button->isDefault()) {
                    seen.defaultCaption = button->text();
                }
            }
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
            seen.name = read->text(QAccessible::Name);
            for (int i = 0; i < read->childCount(); ++i) {
                seen.readTexts << read->child(i)->text(QAccessible::Name);
            }
            if (refusal) {
                QTest::keyClick(box, Qt::Key_Escape);
                box->close();
                seen.stayedOpen = box->isVisible();
            }
        };
    };

    Seen message;
    LookAtNextBox(look(message, false));
    ShowMessageBox(owner, ToQString(U"В слове 6 букв"));
    QCOMPARE(message.captions, QStringList{ToQString(U"ОК")});
    QCOMPARE(message.defaultCaption, ToQString(U"ОК"));
    QVERIFY(message.plain);
    QCOMPARE(message.name, ToQString(U"Игра"));
    QVERIFY(message.readTexts.contains(ToQString(U"В слове 6 букв")));
    QVERIFY(message.readTexts.contains(ToQString(U"ОК")));

    Seen yesNo;
    LookAtNextBox(look(yesNo, true));
    QVERIFY(AskYesNo(owner, ToQString(U"Новая игра?"))); // answered with the leftmost button
    QCOMPARE(yesNo.captions, (QStringList{ToQString(U"Да"), ToQString(U"Нет")}));
    QCOMPARE(yesNo.defaultCaption, ToQString(U"Да"));
    QVERIFY(yesNo.plain);
    QVERIFY(yesNo.stayedOpen);
    QVERIFY(yesNo.readTexts.contains(ToQString(U"Новая игра?")));

    Seen input;
    LookAtNextBox(look(input, false));
    AskText(owner, ToQString(U"Слово"), ToQString(U"Игра"));
    QCOMPARE(input.captions, (QStringList{ToQString(U"ОК"), ToQString(U"Отмена")}));
    QCOMPARE(input.defaultCaption, ToQString(U"ОК"));
    QVERIFY(input.plain);
    QVERIFY(input.readTexts.contains(ToQString(U"Слово")));

    // Enter in the input box still confirms what was typed, and Esc still cancels.
    LookAtNextBox([](QDialog* box) {
        QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("kot"));
        QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    QCOMPARE(AskText(owner, ToQString(U"Слово"), ToQString(U"Игра")), QStringLiteral("kot"));
    LookAtNextBox([](QDialog* box) {
        QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("kot"));
        QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Escape);
    });
    QCOMPARE(AskText(owner, ToQString(U"Слово"), ToQString(U"Игра")), QString());

    QApplication::setStyle(style);
}

void BoxesTest::boxesOpenBesideTheWord_data() {
    // Where the window stands on the offscreen screen, as a share of the room the screen
    // leaves it across and down: 0 at the left or top edge, 1 at the right or bottom edge.
    QTest::addColumn<QPointF>("share");
    QTest::newRow("top left") << QPointF(0, 0);
    QTest::newRow("middle") << QPointF(0.5, 0.4);
    QTest::newRow("bottom right") << QPointF(1, 1);
    QTest::newRow("bottom left") << QPointF(0, 1);
}

// The about box (message, the widest), the price question (Yes/No) and the letter's input
// box leave the word field and the three status lines in sight, and stay on the screen.
void BoxesTest::boxesOpenBesideTheWord() {
    QFETCH(QPointF, share);
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    const QSize room = screen.size() - window.frameGeometry().size();
    const QPoint at(screen.left() + qRound(share.x() * room.width()),
                    screen.top() + qRound(share.y() * room.height()));
    window.move(at);
    QTRY_COMPARE(window.frameGeometry().topLeft(), at);

    std::vector<QRect> places;
    const auto record = [&places](QDialog* box) { places.push_back(box->frameGeometry()); };
    LookAtNextBox(record);
    window.menuBar()->actions()[0]->menu()->actions()[0]->trigger(); // «о игре»
    LookAtNextBox([](QDialog*) {});
    window.NewWordButton()->click(); // a word, for the two boxes below
    LookAtNextBox(record);           // the letter's price, a question: answered Yes
    LookAtNextBox([](QDialog*) {});  // «У вас не хватает буксов.»
    window.BuyLetterButton()->click();
    LookAtNextBox(record); // «введите букву»: answered with nothing
    window.MoveButton()->click();
    QCOMPARE(places.size(), 3u);

    for (QWidget* kept : std::initializer_list<QWidget*>{window.Field(), window.BucksLine(),
                                                         window.MovesLine(), window.RankLine()}) {
        const QRect onScreen(kept->mapToGlobal(QPoint()), kept->size());
        for (const QRect& box : places) {
            QVERIFY2(!box.intersects(onScreen),
                     qPrintable(QStringLiteral("box at %1,%2").arg(box.x()).arg(box.y())));
        }
    }
    for (const QRect& box : places) {
        QVERIFY(screen.contains(box));
    }
    if (share == QPointF(0.5, 0.4)) {
        // Room below: each box opens just under the window, centred on its width.
        for (const QRect& box : places) {
            QVERIFY(box.top() > window.frameGeometry().bottom());
            QVERIFY(qAbs(box.center().x() - window.frameGeometry().center().x()) <= 1);
        }
    }
}

// The box is a plain transient of the window, not modal to the window system (GNOME's
// mutter would pin a modal one over the word); the game holds the window's input itself
// while it is open: a click on «новое слово» draws no word, a close request is refused,
// and the focus that the window manager gives the window goes back to the box.
void BoxesTest::theWindowTakesNoInputWhileABoxIsOpen() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowExposed(window);

    bool nonModal = false;
    bool transient = false;
    bool backToTheBox = false;
    int pressed = 0;
    QObject::connect(window.NewWordButton(), &QPushButton::pressed, [&pressed] { ++pressed; });
    LookAtNextBox([&](QDialog* box) {
        nonModal = box->windowHandle()->modality() == Qt::NonModal;
        transient = box->windowHandle()->transientParent() == window.windowHandle();
        ClickThroughWindowSystem(window, *window.NewWordButton());
        QWindowSystemInterface::handleCloseEvent(window.windowHandle());
        QWindowSystemInterface::handleWindowActivated(window.windowHandle());
        QWindowSystemInterface::flushWindowSystemEvents();
        QTRY_VERIFY(QApplication::activeWindow() == box);
        backToTheBox = true;
        QVERIFY(OpenBox() == box);
    });
    window.menuBar()->actions()[0]->menu()->actions()[0]->trigger(); // «о игре»
    QVERIFY(nonModal);
    QVERIFY(transient);
    QVERIFY(backToTheBox);
    QVERIFY(OpenBox() == nullptr);
    QVERIFY(!window.Ended());
    QVERIFY(window.isVisible());
    QCOMPARE(pressed, 0);

    // With the box gone, the same click and close act again.
    LookAtNextBox([](QDialog*) {});
    ClickThroughWindowSystem(window, *window.NewWordButton());
    QTRY_COMPARE(pressed, 1);
    QTRY_VERIFY(!window.State().word.empty());
    QWindowSystemInterface::handleCloseEvent(window.windowHandle());
    QTRY_VERIFY(window.Ended());
}

// A box offers neither minimise nor maximise. Minimised all the same (a window manager's
// shortcut), it comes back when the window is activated, clicked or asked to close; and a
// key that reaches the window while the box is open (under Wayland a click on the window
// takes the keyboard from the box) is typed into the box.
void BoxesTest::aLostBoxComesBackAndTakesTheKeys() {
    WindowFixture fixture(kWords);
    GameWindow& window = fixture.Window();
    ShowExposed(window);
    LookAtNextBox([](QDialog*) {}); // the new word's length
    window.NewWordButton()->click();
    QVERIFY(!window.State().word.empty());

    QStringList cameBack;
    QString typed;
    bool framed = false;
    LookAtNextBox([&](QDialog* box) {
        const Qt::WindowFlags flags = box->windowFlags();
        framed = !(flags & Qt::WindowMinimizeButtonHint) &&
                 !(flags & Qt::WindowMaximizeButtonHint) && (flags & Qt::WindowCloseButtonHint);
        const std::pair<const char*, std::function<void()>> ways[] = {
            {"activated",
             [&] { QWindowSystemInterface::handleWindowActivated(window.windowHandle()); }},
            {"clicked", [&] { ClickThroughWindowSystem(window, *window.NewWordButton()); }},
            {"closed", [&] { QWindowSystemInterface::handleCloseEvent(window.windowHandle()); }},
        };
        for (const auto& [way, act] : ways) {
            box->showMinimized();
            QTRY_VERIFY(box->isMinimized());
            act();
            QWindowSystemInterface::flushWindowSystemEvents();
            if (QTest::qWaitFor([box] { return !box->isMinimized() && box->isVisible(); }, 5000)) {
                cameBack << QString::fromLatin1(way);
            }
        }
        // «ц» typed into the window's focused control.
        QWindowSystemInterface::handleKeyEvent(window.windowHandle(), QEvent::KeyPress, 0x0426,
                                               Qt::NoModifier, QStringLiteral("ц"));
        QWindowSystemInterface::handleKeyEvent(window.windowHandle(), QEvent::KeyRelease, 0x0426,
                                               Qt::NoModifier, QStringLiteral("ц"));
        QWindowSystemInterface::flushWindowSystemEvents();
        typed = box->findChild<QLineEdit*>()->text();
        box->findChildren<QPushButton*>().last()->click(); // «Отмена»
    });
    window.MoveButton()->click();
    QVERIFY(framed);
    QCOMPARE(cameBack, QStringList({"activated", "clicked", "closed"}));
    QCOMPARE(typed, QStringLiteral("ц"));
    QVERIFY(!window.Ended());
    QCOMPARE(window.State().movesLeft, 10); // the cancelled move is given back
}

} // namespace
} // namespace kvarlin::test

QTEST_MAIN(kvarlin::test::BoxesTest)
#include "boxes_test.moc"
