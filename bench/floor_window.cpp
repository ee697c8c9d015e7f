// The floor for the game's start-up: the game's own widget tree with no game in it, no
// word list and no sound. A QMainWindow with a «?» menu of two items, three coloured
// labels, a bold line edit and four push buttons, made from the window's own layout table
// and start-up's colours and font, and placed, coloured and hidden as the game's window is
// at its first frame.
//   kvarlin-floor-window                the floor
//   kvarlin-floor-window --theme-icon   the floor and a window icon looked up in the icon
//                                       themes, as the game once did
#include "app/app_id.h"
#include "rules/game_numbers.h"
#include "rules/look.h"
#include "rules/texts.h"
#include "ui/layout/window_layout.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include <array>
#include <cstring>
#include <string>

namespace {

using namespace kvarlin;

// The text a status line shows at the first frame.
std::u32string FirstText(Role role) {
    switch (role) {
    case Role::RankLine:
        return RankLineText(kStartingRank);
    case Role::MovesLine:
        return MovesLineText(kMovesPerWord);
    default:
        return BucksLineText(kStartingBucks);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvarlin-floor"));
    if (argc > 1 && std::strcmp(argv[1], "--theme-icon") == 0) {
        QApplication::setWindowIcon(QIcon::fromTheme(QLatin1String(kvarlin::kAppId)));
    }
    const WindowLayout& layout = GameWindowLayout();
    QMainWindow window;
    window.setWindowTitle(ToQt(WindowCaption()));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    auto* client = new QWidget(&window);
    client->setFixedSize(ClientPixels(layout));
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);

    std::array<QWidget*, kControlCount> controls{};
    for (const ControlLayout& row : layout.controls) {
        QWidget* control = nullptr;
        switch (row.kind) {
        case Kind::StatusLine:
            control = new QLabel(client);
            break;
        case Kind::WordField:
            control = new QLineEdit(client);
            break;
        case Kind::Button:
            control = new QPushButton(ToQt(row.caption), client);
            break;
        }
        PlaceControl(*control, row);
        controls[static_cast<std::size_t>(row.role)] = control;
    }
    // Start-up's colours and font, on the controls whose colours they are.
    for (const StartColour& start : kStartColours) {
        QWidget* target = start.element == layout.clientColours ? client : nullptr;
        for (const ControlLayout& row : layout.controls) {
            if (row.colours == start.element) {
                target = controls[static_cast<std::size_t>(row.role)];
            }
        }
        ColourControl(*target, start.element, start.part, start.colour);
    }
    for (const ControlLayout& row : layout.controls) {
        QWidget* control = controls[static_cast<std::size_t>(row.role)];
        if (auto* line = qobject_cast<QLabel*>(control)) {
            line->setText(ToQt(FirstText(row.role)));
            line->adjustSize();
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            field->setReadOnly(true);
            QFont font = field->font();
            font.setPointSizeF(kFieldFontPoints);
            font.setBold(kFieldFontBold);
            field->setFont(font);
            field->setEnabled(false);
            field->hide();
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            button->setAutoDefault(false);
        }
    }
    QWidget* move = controls[static_cast<std::size_t>(Role::MoveButton)];
    move->hide();
    move->setEnabled(false);

    QMenu* help = window.menuBar()->addMenu(ToQt(layout.menu.caption));
    for (const MenuItemLayout& item : layout.menu.items) {
        QAction* action = help->addAction(ToQt(item.caption));
        if (item.shortcut != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(item.shortcut));
        }
    }
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    controls[static_cast<std::size_t>(layout.tabOrder[0])]->setFocus();
    window.show();
    return QApplication::exec();
}
