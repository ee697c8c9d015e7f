// The floor for the game's start-up: the game's own widget tree with no game in it, no
// word list and no sound. A QMainWindow with a «?» menu of two items, three coloured
// labels, a bold 14 pt line edit and four push buttons, placed, coloured and hidden as the
// game's window is at its first frame.
//   kvarlin-floor-window                the floor
//   kvarlin-floor-window --theme-icon   the floor and a window icon looked up in the icon
//                                       themes, as the game once did
#include "app/app_id.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include <cstring>

namespace {

// Twips to pixels at 96 dpi, as the game places its controls.
constexpr int Px(int twips) {
    return (twips * 2 + 15) / 30;
}
QRect Twips(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

void Colour(QWidget* widget, QPalette::ColorRole background, QPalette::ColorRole text) {
    QPalette palette = widget->palette();
    palette.setColor(background, QColor(128, 128, 128));
    if (text != QPalette::NoRole) {
        palette.setColor(text, QColor(0, 255, 0));
    }
    widget->setPalette(palette);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvarlin-floor"));
    if (argc > 1 && std::strcmp(argv[1], "--theme-icon") == 0) {
        QApplication::setWindowIcon(QIcon::fromTheme(QLatin1String(kvarlin::kAppId)));
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("\"Кварлин слов\""));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    auto* client = new QWidget(&window);
    client->setFixedSize(Px(4680), Px(3150));
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);
    Colour(client, QPalette::Window, QPalette::WindowText);

    const auto label = [client](QRect place, const QString& text) {
        auto* l = new QLabel(client);
        l->setGeometry(place);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        Colour(l, QPalette::Window, QPalette::WindowText);
        l->setText(text);
        l->adjustSize();
    };
    label(Twips(562, 283, 75, 195), QStringLiteral("играет: новичок"));
    label(Twips(2340, 283, 75, 195), QStringLiteral("ход: 10"));
    label(Twips(562, 567, 75, 195), QStringLiteral("у вас 10 буксов"));

    auto* field = new QLineEdit(client);
    field->setGeometry(Twips(240, 907, 4212, 567));
    field->setAlignment(Qt::AlignCenter);
    field->setReadOnly(true);
    Colour(field, QPalette::Base, QPalette::NoRole);
    QFont font = field->font();
    font.setPointSizeF(14);
    font.setBold(true);
    field->setFont(font);
    field->setEnabled(false);
    field->hide();

    const auto button = [client](const QString& caption, QRect place) {
        auto* b = new QPushButton(caption, client);
        b->setGeometry(place);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* move = button(QStringLiteral("ход"), Twips(1778, 1701, 1134, 283));
    QPushButton* next = button(QStringLiteral("новое слово"), Twips(120, 2268, 1417, 283));
    button(QStringLiteral("куплю букву"), Twips(1680, 2268, 1417, 283));
    button(QStringLiteral("скажу слово"), Twips(3240, 2268, 1417, 283));
    move->hide();
    move->setEnabled(false);

    QMenu* help = window.menuBar()->addMenu(QStringLiteral("?"));
    help->addAction(QStringLiteral("о игре"))->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(QStringLiteral("горячие клавиши"));
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    next->setFocus();
    window.show();
    return QApplication::exec();
}
