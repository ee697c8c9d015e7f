#include "ui/qt/game_window.h"

#include "rules/texts.h"
#include "ui/keyboard.h"
#include "ui/menu_boxes.h"
#include "ui/qt/fixed_frame.h"
#include "ui/qt/key_map.h"
#include "ui/qt/reader_names.h"
#include "ui/qt/title_bar.h"
#include "ui/qt/window_layout.h"
#include "ui/qt/word_field.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace kvarlin {

GameWindow::GameWindow(Host& host, CuePlayer& cues, RandomSource& random)
    : cues_(cues), game_(*this, host, *this, random),
      gate_(*this, OpenBox, [this] { Handle([this] { game_.Unload(); }); }) {
    setWindowTitle(QString::fromStdU32String(WindowCaption()));
    // A frame of one fixed size: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    BuildMenu();
    if (DrawsOwnTitleBars()) {
        AddTitleBar(*this, TitleButtons::MinimiseAndClose);
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
}

GameWindow::~GameWindow() {
    qApp->removeEventFilter(this);
}

void GameWindow::BuildControls() {
    const WindowLayout& layout = GameWindowLayout();
    client_ = new QWidget(this);
    client_->setFixedSize(ClientPixels(layout));
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);

    for (const ControlLayout& row : layout.controls) {
        QWidget* control = MakeControl(row);
        PlaceControl(*control, row);
        controls_[static_cast<std::size_t>(row.role)] = control;
    }
    for (std::size_t next = 1; next < layout.tabOrder.size(); ++next) {
        QWidget::setTabOrder(ControlFor(layout.tabOrder[next - 1]),
                             ControlFor(layout.tabOrder[next]));
    }

    connect(newWordButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { game_.NewWord(); }); });
    connect(moveButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { game_.MakeMove(); }); });
    connect(sayWordButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { game_.SayWord(); }); });
    connect(buyLetterButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { game_.BuyLetter(); }); });
}

QWidget* GameWindow::MakeControl(const ControlLayout& row) {
    const auto line = [this](QLabel*& member) {
        member = new QLabel(client_);
        return member;
    };
    const auto button = [this, &row](QPushButton*& member) {
        member = new QPushButton(ToQt(row.caption), client_);
        // Enter presses the focused button, as Space does; no button is a default one.
        member->setAutoDefault(true);
        return member;
    };
    switch (row.role) {
    case Role::RankLine:
        return line(rankLine_);
    case Role::MovesLine:
        return line(movesLine_);
    case Role::BucksLine:
        return line(bucksLine_);
    case Role::WordField:
        wordField_ = new WordField(client_);
        return wordField_;
    case Role::MoveButton:
        return button(moveButton_);
    case Role::NewWordButton:
        return button(newWordButton_);
    case Role::BuyLetterButton:
        return button(buyLetterButton_);
    case Role::SayWordButton:
        return button(sayWordButton_);
    }
    return nullptr;
}

QWidget* GameWindow::ControlFor(Role role) const {
    return controls_[static_cast<std::size_t>(role)];
}

void GameWindow::BuildMenu() {
    const MenuLayout& menu = GameWindowLayout().menu;
    QMenu* help = menuBar()->addMenu(ToQt(menu.caption));
    NameForScreenReaders(*menuBar(), *help->menuAction());
    for (const MenuItemLayout& item : menu.items) {
        QAction* action = help->addAction(ToQt(item.caption));
        if (item.shortcut != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(item.shortcut));
        }
        if (item.item == MenuItem::About) {
            connect(action, &QAction::triggered, this,
                    [this] { Handle([this] { ShowAboutBox(*this); }); });
        } else {
            connect(action, &QAction::triggered, this,
                    [this] { Handle([this] { ShowKeysBox(*this); }); });
        }
    }
}

bool GameWindow::Load() {
    Handle([this] { game_.Load(); });
    // The focus goes to the first control in tab order that can take it.
    newWordButton_->setFocus();
    return !Ended();
}

void GameWindow::Handle(const std::function<void()>& handler) {
    if (Ended() || busy_) {
        return;
    }
    busy_ = true;
    gate_.HandlerStarts();
    const Shown before = ShownNow();
    handler();
    busy_ = false;
    HideIfEnded();
    TellResult(before);
    // What the player did during its cues runs now, each in its turn after this handler.
    gate_.HandlerEnds();
}

void GameWindow::HideIfEnded() {
    if (Ended()) {
        gate_.Clear();
        hide();
    }
}

void GameWindow::PlayCue(Cue cue, CueMode mode) {
    if (Ended()) {
        return; // an ended game plays nothing more
    }
    const bool holds = mode == CueMode::Synchronous;
    if (holds) {
        gate_.CueStarts();
    }
    cues_.PlayCue(cue, mode);
    if (holds) {
        gate_.CueEnds();
    }
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the program passes here: the gate holds the player's input during a cue
    // and behind what it holds, a key that belongs to another window or box is dropped, and
    // a key press is acted on.
    // Qt runs the application's filters in the order of a list that a box's filter joins
    // at its head while the box is open, so a key whose handler opened a box comes here a
    // second time once the box has gone: it has been acted on.
    const bool again = event == keyActedOn_ && watched == keyActedOnAt_;
    keyActedOn_ = nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (again || Ended() || widget == nullptr) {
        return false;
    }
    // What the gate holds meets the keys' owners when it is handed on, as if it came then.
    if (!InTitleBar(widget) && gate_.Takes(*widget, *event)) {
        return true;
    }
    if (keyOwners_.Drops(*widget, *event)) {
        return true;
    }
    if (widget->window() != this || InTitleBar(widget)) {
        return false; // keys in a box go to the box; the title bar is the frame's
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // A key that the focused control ignores travels on to its parents as the same event:
    // act on its first delivery only, the one to the control that has the focus.
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (event == lastKey_ && keyEvent->timestamp() == lastKeyTime_ && lastKeyTarget_ != nullptr &&
        widget != lastKeyTarget_ && widget->isAncestorOf(lastKeyTarget_)) {
        return false;
    }
    lastKey_ = event;
    lastKeyTime_ = keyEvent->timestamp();
    lastKeyTarget_ = widget;
    if (keyEvent->key() == Qt::Key_F1) {
        // The menu's shortcut takes F1 in an active window, and the key never comes here.
        // A window that no window manager has activated gets it as a plain key.
        Handle([this] { ShowAboutBox(*this); });
    }
    const std::uint16_t key = VirtualKeyOf(keyEvent->key());
    Handle([this, widget, key] {
        WindowKeyDown(game_, *this, key);
        if (!Ended() && widget == wordField_) {
            FieldKeyDown(game_.State(), *this, key);
        }
    });
    keyActedOn_ = event;
    keyActedOnAt_ = watched;
    // Neither handler consumes the key; only an ended program takes it.
    return Ended();
}

void GameWindow::closeEvent(QCloseEvent* event) {
    if (Ended()) {
        event->accept();
        return;
    }
    if (busy_ || gate_.Holding()) {
        // During a cue (a box refuses a close), or while what came during one waits: the
        // request waits its turn, and ends the game once it comes, unless a box is open then.
        gate_.HoldClose();
        event->ignore();
        return;
    }
    Handle([this] { game_.Unload(); });
    event->accept();
}

void GameWindow::showEvent(QShowEvent* event) {
    // The native window exists now and is not mapped yet.
    ForbidResizing(*this);
    QMainWindow::showEvent(event);
}

void GameWindow::changeEvent(QEvent* event) {
    // A maximise or a fullscreen asked from outside (a compositor's shortcut, wmctrl, a
    // window rule) leaves the window as it is.
    constexpr Qt::WindowStates kResized = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & kResized)) {
        setWindowState(windowState() & ~kResized);
    }
    QMainWindow::changeEvent(event);
}

} // namespace kvarlin
