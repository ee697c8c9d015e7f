/*
 * Sets up a game window on a temporary program folder and drives it as a player would, for the
 * widget tests. A test builds the fixture, shows the window, and arms an answerer before the
 * action that opens a box, because the box runs inside that action. Both answerers poll on timers
 * and pass the box they find to one shared routine, which records what it showed and then clicks
 * it away.
 */
#include "window_fixture.h"

#include "support/program_dir.h"
#include "ui/boxes/boxes.h"
#include "ui/input/cue_wait.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace kvarlin::test {

WindowFixture::WindowFixture(const std::vector<std::u32string>& words) {
    const std::filesystem::path programDir = QFile::encodeName(dir.path()).toStdString();
    // An empty list writes no words.dat, so the program folder is left without one.
    if (!words.empty()) {
        quiet::WriteWordFile(programDir / "words.dat", words);
    }
    host_ = std::make_unique<ProgramHost>(programDir, CopyCheck::None);
    window_ = std::make_unique<GameWindow>(*host_, cues, random);
}

WindowFixture::~WindowFixture() {
    // A program that ended during a cue asked every event loop to end, as the game's end
    // does; the application's own loop, run once, lets the next test's loops start afresh.
    if (window_->Ended()) {
        // Queued rather than called, since a quit before exec() starts would not end that loop.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

// A failed check returns from this helper only; the calling test runs on.
void ShowExposed(GameWindow& window) {
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void ShowActive(GameWindow& window) {
    QVERIFY(window.Load());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void ClickThroughWindowSystem(QWidget& window, QWidget& target) {
    QWindow* handle = window.windowHandle();
    const QPointF at = target.mapTo(&window, target.rect().center());
    // The fourth argument is the buttons held after the event: left for the press, none for the
    // release.
    QWindowSystemInterface::handleMouseEvent(handle, at, handle->mapToGlobal(at), Qt::LeftButton,
                                             Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(handle, at, handle->mapToGlobal(at), Qt::NoButton,
                                             Qt::LeftButton, QEvent::MouseButtonRelease);
}

void CueLasting(int ms) {
    WaitWhileCuePlays(ms);
}

void ProcessUntilIdle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    bool busy = true;
    // Ends after a pass that handles nothing and leaves no window-system event queued. Timers not
    // yet due are not waited for.
    while (busy) {
        QCoreApplication::sendPostedEvents();
        busy = dispatcher->processEvents(QEventLoop::AllEvents) ||
               QWindowSystemInterface::windowSystemEventsQueued() > 0;
    }
}

bool AnswerBox(QWidget* box, std::vector<SeenBox>& seen, const QString& reply) {
    auto* dialog = qobject_cast<QDialog*>(box);
    auto* text = dialog != nullptr ? dialog->findChild<QLabel*>() : nullptr;
    const QList<QPushButton*> buttons =
        dialog != nullptr ? dialog->findChildren<QPushButton*>() : QList<QPushButton*>();
    if (text == nullptr || buttons.isEmpty()) {
        return false;
    }
    // Recorded before the click, which may close the box.
    seen.push_back({dialog->windowTitle(), text->text(), dialog->frameGeometry().center()});
    if (auto* entry = dialog->findChild<QLineEdit*>()) {
        entry->setText(reply);
    }
    buttons.front()->click();
    return true;
}

BoxAnswerer::BoxAnswerer(std::vector<QString> replies) : replies_(std::move(replies)) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        QWidget* box = OpenBox();
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        const bool input = box->findChild<QLineEdit*>() != nullptr;
        const QString reply = input && next_ < replies_.size() ? replies_[next_] : QString();
        // Only an answered box with an entry uses up a reply. With one reply, a plain box leaves
        // next_ at 0, the first entry box gets the reply, and later ones get an empty string.
        if (AnswerBox(box, seen, reply) && input) {
            ++next_;
        }
    });
    timer_.start(5);
}

// The timer keeps a reference to `seen`, which must outlive the answer; `reply` is copied.
void AnswerNextBox(std::vector<SeenBox>& seen, const QString& reply) {
    // Polls until the box is up: it opens inside the handler, after this returns.
    QTimer::singleShot(10, [&seen, reply] {
        QWidget* box = OpenBox();
        if (box == nullptr) {
            AnswerNextBox(seen, reply);
            return;
        }
        AnswerBox(box, seen, reply);
    });
}

} // namespace kvarlin::test
