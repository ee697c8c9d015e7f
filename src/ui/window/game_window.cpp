#include "ui/window/game_window.h"

#include "keyboard_menu/keyboard.h"
#include "keyboard_menu/menu_boxes.h"
#include "rules/texts.h"
#include "ui/field/word_field.h"
#include "ui/frame/fixed_frame.h"
#include "ui/frame/title_bar.h"
#include "ui/input/input_router.h"
#include "ui/reader/reader_names.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace kvarlin {
namespace {

// Places and sizes are given in twips, 1/1440 inch: 15 to a pixel at 96 dpi. They stay in
// the unit the window's layout was first drawn in, so that each number can be held against
// that layout as it is (bench/floor_window.cpp places its copy of the window by them). Qt's
// device-independent pixels are 96 dpi pixels, so high-DPI scaling keeps them right.
constexpr int Px(int twips) {
    return (twips * 2 + 15) / 30;
}
QRect Twips(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

} // namespace

GameWindow::GameWindow(Host& host, CuePlayer& cues, RandomSource& random)
    : cues_(cues), programDir_(host.ProgramDirectory()), game_(*this, host, *this, random),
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
    client_ = new QWidget(this);
    client_->setFixedSize(Px(4680), Px(3150));
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);

    const auto label = [this](QRect place) {
        auto* l = new QLabel(client_);
        l->setGeometry(place);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        return l;
    };
    rankLine_ = label(Twips(562, 283, 75, 195));
    movesLine_ = label(Twips(2340, 283, 75, 195));
    bucksLine_ = label(Twips(562, 567, 75, 195));

    wordField_ = new WordField(client_);
    wordField_->setGeometry(Twips(240, 907, 4212, 567));
    wordField_->setAlignment(Qt::AlignCenter);
    wordField_->setAccessibleName(QString::fromStdU32String(kWordFieldName));
    wordField_->setAccessibleDescription(QString::fromStdU32String(kWordFieldDescription));
    // The status lines are read by their texts; the description tells which line is which.
    bucksLine_->setAccessibleDescription(QString::fromStdU32String(kBucksLineDescription));
    movesLine_->setAccessibleDescription(QString::fromStdU32String(kMovesLineDescription));
    rankLine_->setAccessibleDescription(QString::fromStdU32String(kRankLineDescription));

    const auto button = [this](const char32_t* caption, QRect place) {
        auto* b = new QPushButton(QString::fromStdU32String(caption), client_);
        b->setGeometry(place);
        // Enter presses the focused button, as Space does; no button is a default one.
        b->setAutoDefault(true);
        return b;
    };
    moveButton_ = button(kMoveButton, Twips(1778, 1701, 1134, 283));
    newWordButton_ = button(kNewWordButton, Twips(120, 2268, 1417, 283));
    buyLetterButton_ = button(kBuyLetterButton, Twips(1680, 2268, 1417, 283));
    sayWordButton_ = button(kSayWordButton, Twips(3240, 2268, 1417, 283));

    // The tab order: «новое слово», the word field, «ход», «скажу слово», «куплю букву».
    QWidget::setTabOrder(newWordButton_, wordField_);
    QWidget::setTabOrder(wordField_, moveButton_);
    QWidget::setTabOrder(moveButton_, sayWordButton_);
    QWidget::setTabOrder(sayWordButton_, buyLetterButton_);

    connect(newWordButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { game_.NewWord(); }); });
    connect(moveButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { game_.MakeMove(); }); });
    connect(sayWordButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { game_.SayWord(); }); });
    connect(buyLetterButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { game_.BuyLetter(); }); });
}

void GameWindow::BuildMenu() {
    QMenu* help = menuBar()->addMenu(QString::fromStdU32String(kHelpMenu));
    NameForScreenReaders(*menuBar(), *help->menuAction());
    QAction* about = help->addAction(QString::fromStdU32String(kAboutItem));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    QAction* keys = help->addAction(QString::fromStdU32String(kKeysItem));
    connect(about, &QAction::triggered, this, [this] { Handle([this] { ShowAboutBox(*this); }); });
    connect(keys, &QAction::triggered, this, [this] { Handle([this] { ShowKeysBox(*this); }); });
}

bool GameWindow::Load() {
    startingUp_ = true;
    Handle([this] { game_.Load(); });
    startingUp_ = false;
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
    // A synchronous cue holds the window's input through the one wait it calls while it
    // plays (WaitWhileCuePlays, ui/input/cue_wait.h).
    cues_.PlayCue(cue, mode);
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
