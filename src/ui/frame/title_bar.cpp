#include "ui/frame/title_bar.h"

#include "rules/texts.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace kvarlin {
namespace {

constexpr int kButtonWidth = 26; // pixels; the bar is as tall as its caption needs
constexpr int kGlyph = 8;        // the side of the square a button's sign is drawn in
constexpr int kBorder = 1;       // the outline round the window, in pixels

// The bar's ground and the colour of its caption and signs: the palette's highlight for an
// active window, its mid tone for an inactive one, with black or white ink, whichever
// reads better; a ground too close to both is darkened or lightened until the ink reads at
// kLeastContrast or better.
struct BarColours {
    QColor ground;
    QColor ink;
};
BarColours Colours(const QWidget& bar) {
    QColor ground = bar.palette().color(bar.isActiveWindow() ? QPalette::Highlight : QPalette::Mid);
    const bool white = Contrast(Qt::white, ground) >= Contrast(Qt::black, ground);
    const QColor ink = white ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 0; step < 20 && Contrast(ink, ground) < kLeastContrast; ++step) {
        ground = white ? ground.darker(110) : ground.lighter(110);
    }
    return {ground, ink};
}
QColor Ground(const QWidget& bar) {
    return Colours(bar).ground;
}
QColor Ink(const QWidget& bar) {
    return Colours(bar).ink;
}

// A button of the frame: a sign on the bar's ground, drawn without smoothing so that it
// keeps the bar's text colour exactly; lighter while the pointer is over it.
class FrameButton final : public QAbstractButton {
public:
    enum class Sign { Minimise, Close };

    FrameButton(Sign sign, const char32_t* name, QWidget* bar) : QAbstractButton(bar), sign_(sign) {
        setObjectName(sign == Sign::Minimise ? QStringLiteral("minimise")
                                             : QStringLiteral("close"));
        setAccessibleName(QString::fromStdU32String(name));
        setFocusPolicy(Qt::NoFocus); // the keys stay with the game's controls
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QWidget& bar = *parentWidget();
        QColor ground = Ground(bar);
        if (underMouse()) {
            ground = isDown() ? ground.darker(120) : ground.lighter(130);
        }
        painter.fillRect(rect(), ground);
        QPen pen(Ink(bar), 2);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const QRect sign((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph);
        if (sign_ == Sign::Minimise) {
            painter.drawLine(sign.left(), sign.bottom(), sign.right() + 1, sign.bottom());
        } else {
            painter.drawLine(sign.topLeft(), sign.bottomRight());
            painter.drawLine(sign.topRight(), sign.bottomLeft());
        }
    }

private:
    Sign sign_;
};

class TitleBar final : public QWidget {
public:
    TitleBar(QWidget& window, TitleButtons buttons) : QWidget(&window), window_(window) {
        setObjectName(QStringLiteral("titleBar"));
        setAutoFillBackground(false);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 0, 0);
        row->setSpacing(0);
        caption_ = new QLabel(window.windowTitle(), this);
        caption_->setObjectName(QStringLiteral("caption"));
        caption_->setTextFormat(Qt::PlainText);
        row->addWidget(caption_, 1);
        if (buttons == TitleButtons::MinimiseAndClose) {
            auto* minimise = new FrameButton(FrameButton::Sign::Minimise, kMinimiseButton, this);
            auto* close = new FrameButton(FrameButton::Sign::Close, kCloseButton, this);
            for (FrameButton* button : {minimise, close}) {
                button->setFixedWidth(kButtonWidth);
                button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
                row->addWidget(button);
            }
            connect(minimise, &QAbstractButton::clicked, this, [this] { window_.showMinimized(); });
            // The same close as the frame's own button: the window's close handling decides.
            connect(close, &QAbstractButton::clicked, this, [this] { window_.close(); });
        }
        setFixedHeight(caption_->sizeHint().height() + 8);
        Colour();
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
            case QEvent::Resize:
                setGeometry(kBorder, kBorder, window_.width() - 2 * kBorder, height());
                break;
            case QEvent::Paint: {
                // The window paints nothing of its own: its outline, in the margin that its
                // children leave free, sets it off from what lies behind it.
                QPainter painter(&window_);
                painter.setPen(window_.palette().color(QPalette::Dark));
                painter.drawRect(window_.rect().adjusted(0, 0, -1, -1));
                break;
            }
            case QEvent::WindowTitleChange:
                caption_->setText(window_.windowTitle());
                break;
            case QEvent::ActivationChange:
                Colour();
                break;
            default:
                break;
            }
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Ground(*this)); }
    void mousePressEvent(QMouseEvent* event) override {
        // The compositor moves the window while the button is held.
        if (event->button() == Qt::LeftButton && window_.windowHandle() != nullptr) {
            window_.windowHandle()->startSystemMove();
        }
    }

private:
    void Colour() {
        QPalette palette = caption_->palette();
        palette.setColor(QPalette::WindowText, Ink(*this));
        caption_->setPalette(palette);
        update();
    }

    QWidget& window_;
    QLabel* caption_ = nullptr;
};

} // namespace

double Contrast(const QColor& a, const QColor& b) {
    // The relative luminance of the sRGB colour, as WCAG 2 defines it.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool DrawsOwnTitleBars() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

void AddTitleBar(QWidget& window, TitleButtons buttons) {
    // Per window, and so also no frame asked of a compositor that would draw one. The hints
    // for the frame's buttons go: Qt drops "frameless" from a window that customises them.
    window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    auto* bar = new TitleBar(window, buttons);
    window.setContentsMargins(window.contentsMargins() +
                              QMargins(kBorder, kBorder + bar->height(), kBorder, kBorder));
    bar->setGeometry(kBorder, kBorder, window.width() - 2 * kBorder, bar->height());
    bar->raise();
}

bool InTitleBar(const QWidget* widget) {
    for (; widget != nullptr && !widget->isWindow(); widget = widget->parentWidget()) {
        if (dynamic_cast<const TitleBar*>(widget) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace kvarlin
