#pragma once

#include <QLineEdit>
#include <QTimer>

namespace kvarlin {

// The word field: read-only for the player, who can still put the caret into it,
// move it and select text. Qt draws no caret in a read-only field, and an editable one
// draws it by inverting the pixels, which on the grey field leaves it all but invisible;
// the field draws its own caret, in its text colour, 2 pixels wide.
class WordField final : public QLineEdit {
public:
    explicit WordField(QWidget* parent);

    // The game's write: the whole text is replaced.
    void SetGameText(const QString& text);
    // Where the caret is drawn while it shows, in the field's coordinates.
    QRect CaretRect() const;
    static constexpr int kCaretWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows the caret and starts its blinking afresh, as after every move.
    void Wake();

    QTimer blink_;
    bool caretShown_ = false;
};

} // namespace kvarlin
