#include "ui/window/game_window.h"

#include "keyboard_menu/keyboard.h"
#include "keyboard_menu/menu_boxes.h"
#include "rules/texts.h"
#include "ui/field/word_field.h"
#include "ui/frame/fixed_frame.h"
#include "ui/frame/title_bar.h"
#include "ui/input/input_router.h"
#include "ui/layout/window_layout.h"
#include "ui/reader/reader_names.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace kvarlin {

GameWindow::GameWindow(Host& host, CuePlayer& cues, RandomSource& random)
    : game_(*this, host, cues, random),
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
    InputRouter::Of().Route({this, &gate_, [this] { return Ended(); },
                             [this](QWidget& at, const QKeyEvent& key, std::uint16_t virtualKey) {
                                 return ActOnKey(at, key, virtualKey);
                             }});
}

GameWindow::~GameWindow() {
    InputRouter::Unroute(*this);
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

bool GameWindow::ActOnKey(QWidget& at, const QKeyEvent& key, std::uint16_t virtualKey) {
    if (key.key() == Qt::Key_F1) {
        // The menu's shortcut takes F1 in an active window, and the key never comes here.
        // A window that no window manager has activated gets it as a plain key.
        Handle([this] { ShowAboutBox(*this); });
    }
    QWidget* widget = &at;
    Handle([this, widget, virtualKey] {
        WindowKeyDown(game_, *this, virtualKey);
        if (!Ended() && widget == wordField_) {
            FieldKeyDown(game_.State(), *this, virtualKey);
        }
    });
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
