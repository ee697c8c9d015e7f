#include "ui/boxes/boxes.h"

#include "rules/texts.h"
#include "ui/frame/fixed_frame.h"
#include "ui/frame/title_bar.h"
#include "ui/input/box_modality.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace kvarlin {
namespace {

const QString kTitle = QString::fromStdU32String(kBoxTitle);
constexpr int kLeastTextWidth = 180; // pixels

// The box that is open, if any.
QPointer<QWidget> openBox;

// Texts hold CR LF where a new line starts.
QString BoxText(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

// One box for every kind: a text, maybe a line to type into, and a row of buttons laid out
// in the order they are added. Qt's own boxes order their buttons by the desktop's rule
// (GNOME and macOS put «Нет» first) and give them English captions and icons; the game
// keeps one order and its own captions everywhere.
class GameBox final : public QDialog {
public:
    GameBox(const BoxOwner& owner, const QString& title, const QString& text, bool withEntry)
        : QDialog(owner.window), owner_(owner) {
        const QString shown = BoxText(text);
        // A title and a close button; no minimise, no maximise. A tool window (a utility
        // window to X11's window managers): KWin lets the player minimise any dialog, but
        // no utility window. Openbox minimises utility windows too; FrameBox tells it more.
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setWindowTitle(title);
        // A screen reader reads the box by its title and its text's label; a description
        // would be read once more after them.
        auto* column = new QVBoxLayout(this);
        column->setSizeConstraint(QLayout::SetFixedSize);
        auto* label = new QLabel(shown, this);
        label->setTextFormat(Qt::PlainText);
        // Wide enough for the title beside a window manager's buttons, which openbox draws
        // all three of whatever the box asks: at 115 pixels «Игра» was cut to «…».
        label->setMinimumWidth(kLeastTextWidth);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
        if (withEntry) {
            entry_ = new QLineEdit(this);
            entry_->setMinimumWidth(240);
            entry_->setAccessibleName(shown);
            label->setBuddy(entry_);
            column->addWidget(entry_);
        }
        buttons_ = new QHBoxLayout;
        buttons_->addStretch();
        column->addLayout(buttons_);
    }

    // A button that ends the box with `result`; the first one is the default.
    QPushButton* AddButton(const char32_t* caption, int result) {
        auto* button = new QPushButton(QString::fromStdU32String(caption), this);
        button->setIcon(QIcon());
        if (buttons_->count() == 1) {
            button->setDefault(true);
        }
        buttons_->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    }

    // Esc and the close button do nothing: the box waits for one of its buttons.
    void RefuseToClose() {
        refusesToClose_ = true;
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    }

    QLineEdit* Entry() const { return entry_; }

    int Run() {
        buttons_->addStretch();
        if (DrawsOwnTitleBars()) {
            AddTitleBar(*this, TitleButtons::None);
        }
        adjustSize();
        PlaceBesideOwner();
        return RunHoldingInput();
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The native window exists now and is not mapped yet.
        FrameBox(*this, !refusesToClose_);
        QDialog::showEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (refusesToClose_ && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (refusesToClose_) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }

private:
    // Shows the box and waits for its answer, the rest of the program held (BoxModality).
    int RunHoldingInput() {
        const BoxModality modal(*this);
        const QPointer<QWidget> outer = openBox;
        openBox = this;
        QEventLoop loop;
        connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
        show();
        raise();
        activateWindow();
        loop.exec(QEventLoop::DialogExec);
        hide(); // when the program's end left the loop first
        openBox = outer;
        return result();
    }

    // The box's frame is not known before it is shown; the window manager gives it the
    // same borders as the main window.
    void PlaceBesideOwner() {
        QWidget* window = owner_.window;
        if (window == nullptr || !window->isVisible()) {
            // Before the window shows (start-up): in the middle of the screen. Qt would
            // centre it on the window that never showed, near the screen's corner.
            const QScreen* screen =
                window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
            QRect centred(QPoint(), size());
            centred.moveCenter(screen->availableGeometry().center());
            move(centred.topLeft());
            return;
        }
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        const QMargins borders(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const QRect keep(window->mapToGlobal(owner_.keep.topLeft()), owner_.keep.size());
        const QPoint at =
            BoxPlace(size().grownBy(borders), frame, keep, window->screen()->availableGeometry());
        move(at);
    }

    BoxOwner owner_;
    QLineEdit* entry_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    bool refusesToClose_ = false;
};

constexpr int kGap = 6; // pixels between the window and a box beside it

int Clamp(int at, int length, int low, int high) {
    return std::max(low, std::min(at, high - length + 1));
}

} // namespace

QPoint BoxPlace(QSize box, QRect window, QRect keep, QRect screen) {
    const int centred = window.left() + (window.width() - box.width()) / 2;
    const QPoint choices[] = {
        {centred, window.bottom() + 1 + kGap},              // below the window
        {centred, keep.bottom() + 1 + kGap},                // over the buttons, below the field
        {centred, window.top() - kGap - box.height()},      // above the window
        {window.right() + 1 + kGap, window.top()},          // right of it
        {window.left() - kGap - box.width(), window.top()}, // left of it
    };
    const auto onScreen = [&](QPoint at) {
        return QPoint(Clamp(at.x(), box.width(), screen.left(), screen.right()),
                      Clamp(at.y(), box.height(), screen.top(), screen.bottom()));
    };
    for (const QPoint& choice : choices) {
        const QPoint at = onScreen(choice);
        if (!QRect(at, box).intersects(keep)) {
            return at;
        }
    }
    return onScreen(choices[0]); // a screen too small for both: the box at least shows whole
}

QWidget* OpenBox() {
    return openBox;
}

void ShowMessageBox(const BoxOwner& owner, const QString& text) {
    GameBox box(owner, kTitle, text, false);
    box.AddButton(kOkButton, QDialog::Accepted);
    box.Run();
}

bool AskYesNo(const BoxOwner& owner, const QString& text) {
    GameBox box(owner, kTitle, text, false);
    box.AddButton(kYesButton, QDialog::Accepted);
    box.AddButton(kNoButton, QDialog::Rejected);
    box.RefuseToClose();
    return box.Run() == QDialog::Accepted;
}

QString AskText(const BoxOwner& owner, const QString& prompt, const QString& title) {
    GameBox box(owner, title, prompt, true);
    box.AddButton(kOkButton, QDialog::Accepted);
    box.AddButton(kCancelButton, QDialog::Rejected);
    if (box.Run() != QDialog::Accepted) {
        return {};
    }
    return box.Entry()->text();
}

} // namespace kvarlin
