/*
 * Checks what becomes of clicks, keys and wheel turns that arrive while a cue plays: held until
 * the handler is over, dropped, or let through at once. Play sends the input from inside the cue's
 * handler, and an application-wide event filter offers each widget's events first to KeyOwners,
 * then to the gate. Handlers, boxes, shortcuts and the field all write to one log, so the order of
 * its entries is the result that each row compares. The gate must be told of every start and end
 * in order: handler, cue, cue over, box if one follows, handler over.
 */
#include "ui/qt/cue_input_gate.h"
#include "ui/qt/key_owners.h"
#include "window_fixture.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

// The gate on a window of its own: two buttons and a field, whose handlers run as the
// game's do, one at a time, telling the gate when they start and end. What the player does
// during a cue comes through the window system, as it does on a desktop.
namespace kvarlin::test {
namespace {

// The field: notes every key that reaches it.
class KeyLog final : public QLineEdit {
public:
    // The log is the window's own, held by reference, so that keys and handlers fall into one
    // sequence.
    explicit KeyLog(QStringList& log, QWidget* parent) : QLineEdit(parent), log_(log) {}

protected:
    // Only presses are noted, so a held key whose repeats got through would show as several equal
    // entries.
    void keyPressEvent(QKeyEvent* event) override {
        log_ << QStringLiteral("key ") + QKeySequence(event->key()).toString();
        QLineEdit::keyPressEvent(event);
    }

private:
    QStringList& log_;
};

class GateWindow final : public QWidget {
public:
    GateWindow() : gate_(*this, [this] { log << QStringLiteral("Esc"); }) {
        auto* column = new QVBoxLayout(this);
        a = new QPushButton(QStringLiteral("A"), this);
        b = new QPushButton(QStringLiteral("B"), this);
        field = new KeyLog(log, this);
        for (QWidget* control :
             {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(field)}) {
            column->addWidget(control);
        }
        // The keys all go to the field, whose log tells which reached it.
        a->setFocusPolicy(Qt::NoFocus);
        b->setFocusPolicy(Qt::NoFocus);
        // A opens a box, which the player closes a moment later; B does nothing more.
        connect(a, &QPushButton::clicked, this, [this] { Handle(QStringLiteral("A"), true); });
        connect(b, &QPushButton::clicked, this, [this] { Handle(QStringLiteral("B"), false); });
        auto* f1 = new QAction(this);
        // Qt matches a shortcut before the key press goes to the focused field, so F1 shows in the
        // log as «F1» and not as «key F1».
        f1->setShortcut(Qt::Key_F1);
        connect(f1, &QAction::triggered, this, [this] { log << QStringLiteral("F1"); });
        addAction(f1);
        // Installed on the application, the filter sees events for the boxes' widgets as well as
        // for this window's, before they are delivered.
        qApp->installEventFilter(this);
    }
    // The body runs before the members are destroyed, so the filter comes off while owners_ and
    // gate_, which it calls, still exist.
    ~GateWindow() override { qApp->removeEventFilter(this); }

    // The handler that plays the cue, during which `input` comes; a box may follow the cue.
    void PlayCue(const std::function<void()>& input, bool boxFollows) {
        // The whole cue, with the box after it, is one handler: input held during the cue has to
        // wait for «cue ends», not just for «cue over».
        Run(QStringLiteral("cue"), [&] {
            gate_.CueStarts();
            input();
            CueLasting(60);
            gate_.CueEnds();
            log << QStringLiteral("cue over");
            if (boxFollows) {
                // Told before the box opens, since this is where the fate of held input parts: the
                // rows with a box expect the keys gone and the clicks still waiting.
                gate_.BoxOpens(owners_);
                Box(QStringLiteral("box"));
            }
        });
    }

    QStringList log;
    QPushButton* a = nullptr;
    QPushButton* b = nullptr;
    QLineEdit* field = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The window system's events pass through a QWindow before they reach a widget. That first
        // stage is let by, and the event is judged at the widget.
        if (widget == nullptr) {
            return false;
        }
        // Returning true stops the event. What owners_ drops does not come to the gate at all, so
        // the gate cannot hold it for later.
        return owners_.Drops(*widget, *event) || gate_.Takes(*widget, *event);
    }

private:
    void Handle(const QString& name, bool box) {
        Run(name, [&] {
            if (box) {
                Box(name + QStringLiteral(" box"));
            }
        });
    }
    // Runs one handler at a time, as the gate must ensure. A click that slips through during
    // another handler, also while that handler's box is open, leaves an entry that no row expects,
    // and so fails the test.
    void Run(const QString& name, const std::function<void()>& handler) {
        if (running_) {
            log << name + QStringLiteral(" while a handler runs");
            return;
        }
        running_ = true;
        gate_.HandlerStarts();
        log << name;
        handler();
        log << name + QStringLiteral(" ends");
        // Cleared before HandlerEnds, so that a held click let go from within that call finds no
        // handler running.
        running_ = false;
        gate_.HandlerEnds();
    }
    // exec() runs an event loop of its own, so input is still delivered while the calling handler
    // waits here. The timer is bound to the box and closes it after 40 ms.
    void Box(const QString& name) {
        QDialog box(this);
        QTimer::singleShot(40, &box, &QDialog::accept);
        box.exec();
        log << name + QStringLiteral(" closed");
    }

    KeyOwners owners_;
    CueInputGate gate_;
    bool running_ = false;
};

// What the player does, through the window system.
void Click(GateWindow& window, QWidget& target) {
    ClickThroughWindowSystem(window, target);
}
// Sends a press with no release to follow, as when a box opens under a held mouse button and takes
// the release.
void PressOnly(GateWindow& window, QWidget& target) {
    QWindow* handle = window.windowHandle();
    const QPointF at = target.mapTo(&window, target.rect().center());
    QWindowSystemInterface::handleMouseEvent(handle, at, handle->mapToGlobal(at), Qt::LeftButton,
                                             Qt::LeftButton, QEvent::MouseButtonPress);
}
// Each repeat is a release and a press, both marked as auto-repeat. With 5 repeats the window
// system reports 6 presses, of which only the first is the player's own.
void Key(GateWindow& window, int key, int repeats = 0) {
    QWindow* handle = window.windowHandle();
    QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier);
    for (int i = 0; i < repeats; ++i) {
        QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier,
                                               QString(), true);
        QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier,
                                               QString(), true);
    }
    QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier);
}
void Wheel(GateWindow& window) {
    QWindow* handle = window.windowHandle();
    const QPointF at(5, 5);
    QWindowSystemInterface::handleWheelEvent(handle, at, handle->mapToGlobal(at), QPoint(),
                                             QPoint(0, 120));
}

// The player's input during the cue, as a list of steps: «click A», «press B» (its release
// lost), «key F2», «hold F2» (with repeats), «wheel».
void Play(GateWindow& window, const QStringList& steps) {
    for (const QString& step : steps) {
        const QString what = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1);
        // Any argument but «A» picks B; key and wheel steps do not use the button.
        QPushButton* button = arg == QStringLiteral("A") ? window.a : window.b;
        if (what == QStringLiteral("click")) {
            Click(window, *button);
        } else if (what == QStringLiteral("press")) {
            PressOnly(window, *button);
        } else if (what == QStringLiteral("key") || what == QStringLiteral("hold")) {
            // The key's name is read by QKeySequence, the same class that KeyLog writes it with,
            // so «key F2» is spelt alike as a step and as a log entry.
            Key(window, QKeySequence::fromString(arg)[0].key(),
                what == QStringLiteral("hold") ? 5 : 0);
        } else if (what == QStringLiteral("wheel")) {
            Wheel(window);
        }
        ProcessUntilIdle(); // the window system delivers each step during the cue
    }
}

class CueInputGateTest : public QObject {
    Q_OBJECT

private slots:
    void inputDuringACue_data();
    void inputDuringACue();
};

void CueInputGateTest::inputDuringACue_data() {
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<bool>("boxFollows");
    QTest::addColumn<QStringList>("log");
    // The expected logs are put together from these pieces, in the order in which the handlers
    // must run. A held click that ran too early would land between «cue» and «cue ends».
    const QStringList cue = {"cue", "cue over", "cue ends"};
    const QStringList cueAndBox = {"cue", "cue over", "box closed", "cue ends"};
    // The box's closing stands inside A's entries, so «click A», «click B» shows that B waits for
    // A's box and for the rest of A's handler.
    const QStringList a = {"A", "A box closed", "A ends"};
    const QStringList b = {"B", "B ends"};
    QTest::newRow("nothing") << QStringList{} << false << cue;
    QTest::newRow("a click runs after the cue's handler")
        << QStringList{"click B"} << false << cue + b;
    QTest::newRow("two clicks run in order, the second after the first one's box")
        << QStringList{"click A", "click B"} << false << cue + a + b;
    QTest::newRow("two clicks, the other order")
        << QStringList{"click B", "click A"} << false << cue + b + a;
    QTest::newRow("a click waits through the box after the cue")
        << QStringList{"click B"} << true << cueAndBox + b;
    QTest::newRow("a press whose release the box took runs as a click")
        << QStringList{"press B"} << true << cueAndBox + b;
    QTest::newRow("a key runs after the cue when no box follows")
        << QStringList{"key F2"} << false << cue + QStringList{"key F2"};
    QTest::newRow("a key is dropped when a box follows")
        << QStringList{"key F2"} << true << cueAndBox;
    QTest::newRow("a held key runs once, without its repeats")
        << QStringList{"hold F2"} << false << cue + QStringList{"key F2"};
    QTest::newRow("keys and clicks keep their order")
        << QStringList{"key F2", "click B", "key F3"} << false
        << cue + QStringList{"key F2"} + b + QStringList{"key F3"};
    QTest::newRow("a box drops the keys and keeps the clicks")
        << QStringList{"key F2", "click B", "key F3"} << true << cueAndBox + b;
    QTest::newRow("the window's shortcut acts after the cue")
        << QStringList{"key F1"} << false << cue + QStringList{"F1"};
    // «Esc» stands before «cue over», and there is no «key Esc»: the gate calls its Esc function
    // and the field gets nothing.
    QTest::newRow("Esc acts at once, during the cue")
        << QStringList{"key Esc"} << false << QStringList{"cue", "Esc", "cue over", "cue ends"};
    QTest::newRow("Esc amid held input acts at once")
        << QStringList{"click B", "key Esc", "key F2"} << false
        << QStringList{"cue", "Esc", "cue over", "cue ends"} + b + QStringList{"key F2"};
    QTest::newRow("the wheel does nothing") << QStringList{"wheel"} << false << cue;
}

void CueInputGateTest::inputDuringACue() {
    QFETCH(QStringList, input);
    QFETCH(bool, boxFollows);
    QFETCH(QStringList, log);
    GateWindow window;
    window.show();
    window.activateWindow();
    // Key events go to the focus widget of the active window, so the window must be active before
    // the field's focus counts.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.field->setFocus();

    window.PlayCue([&] { Play(window, input); }, boxFollows);
    ProcessUntilIdle(); // all that was held runs, and the box of A comes and goes
    QCOMPARE(window.log, log);
    // A button whose press was taken or replayed must not be left looking pressed, above all when
    // its release was lost.
    QVERIFY(!window.a->isDown());
    QVERIFY(!window.b->isDown());
}

} // namespace
} // namespace kvarlin::test

QTEST_MAIN(kvarlin::test::CueInputGateTest)
#include "cue_input_gate_test.moc"
