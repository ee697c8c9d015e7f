#include "window_fixture.h"

#include "support/program_dir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace kvarlin::test {

WindowFixture::WindowFixture(const std::vector<std::u32string>& words) {
    const std::filesystem::path programDir = QFile::encodeName(dir.path()).toStdString();
    if (!words.empty()) {
        quiet::WriteWordFile(programDir / "words.dat", words);
    }
    window_ =
        std::make_unique<Form1>(Form1Services{cues, random, programDir, [] { return false; }});
}

namespace {

// Answers `box` and records it; false when it is no box of the game's.
bool Answer(QWidget* box, std::vector<SeenBox>& seen, const QString& reply) {
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        seen.push_back({message->windowTitle(), message->text()});
        QAbstractButton* answer = message->button(QMessageBox::Ok);
        if (answer == nullptr) {
            answer = message->button(QMessageBox::Yes);
        }
        answer->click();
        return true;
    }
    if (auto* input = qobject_cast<QInputDialog*>(box)) {
        seen.push_back({input->windowTitle(), input->labelText()});
        input->setTextValue(reply);
        input->accept();
        return true;
    }
    return false;
}

} // namespace

BoxAnswerer::BoxAnswerer(std::vector<QString> replies) : replies_(std::move(replies)) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        const bool input = qobject_cast<QInputDialog*>(box) != nullptr;
        const QString reply = input && next_ < replies_.size() ? replies_[next_] : QString();
        if (Answer(box, seen, reply) && input) {
            ++next_;
        }
    });
    timer_.start(5);
}

void AnswerNextBox(std::vector<SeenBox>& seen, const QString& reply) {
    // Polls until the box is up: it opens inside the handler, after this returns.
    QTimer::singleShot(10, [&seen, reply] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            AnswerNextBox(seen, reply);
            return;
        }
        Answer(box, seen, reply);
    });
}

} // namespace kvarlin::test
