/*
 * Paints a caret over a read-only line edit and blinks it with a timer. Cursor moves, selection
 * changes and gaining focus all go through Wake, which lights the caret and restarts the blink;
 * losing focus stops it. paintEvent only draws what caretShown_ says.
 */
#include "ui/field/word_field.h"

#include <QApplication>
#include <QPainter>

namespace kvarlin {

WordField::WordField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        update(CaretRect());
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { Wake(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { Wake(); });
}

void WordField::SetGameText(const QString& text) {
    setText(text); // the undo history goes with it
}

QRect WordField::CaretRect() const {
    // Qt's caret rectangle is wider than the caret and centred on it.
    const QRect around = cursorRect();
    // The centre becomes the caret's left edge: a rectangle from x = 10, 9 wide, has its centre at
    // 14, so the caret covers 14 and 15.
    return {around.center().x(), around.top(), kCaretWidth, around.height()};
}

void WordField::Wake() {
    if (!hasFocus()) {
        return;
    }
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    // Qt gives the full on-and-off period, so 1000 ms toggles every 500.
    if (flash > 0) {
        blink_.start(flash / 2);
    }
    // The whole field, because the caret's former place must be wiped too.
    update();
}

void WordField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Wake();
}

void WordField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    blink_.stop();
    caretShown_ = false;
    update();
}

void WordField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (caretShown_ && hasFocus()) {
        QPainter painter(this);
        painter.fillRect(CaretRect(), palette().color(QPalette::Text));
    }
}

} // namespace kvarlin
