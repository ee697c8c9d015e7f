/*
 * Answers a screen reader's questions about the word field straight from the live widget, so no
 * copy of its text, caret or selection can go stale. Qt reaches the text methods through
 * interface_cast, and from then on offsets count characters from 0 with an exclusive end.
 * ReadFieldWhole makes such a reading, and ReadsFieldWhole recognises one later by its C++ type.
 */
#include "ui/reader/field_reading.h"

#include "ui/field/word_field.h"

#include <QAccessibleWidget>

namespace kvarlin {
namespace {

class FieldReading final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit FieldReading(WordField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The cast must come before the conversion to void*: the text interface is the second
            // base, so a plain `this` would point at the wrong part of the object.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Field()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Field()->isReadOnly();
        // Derived from readOnly so that the two flags cannot contradict each other.
        s.editable = !s.readOnly;
        s.selectableText = true;
        return s;
    }

    // The text interface, over the field's text, selection and caret.
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = 0;
        // Index 0 is the one selection a line edit can have; another index, or no selection,
        // leaves the empty range 0 to 0.
        if (index == 0 && Field()->hasSelectedText()) {
            *start = Field()->selectionStart();
            *end = Field()->selectionEnd();
        }
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Field()->deselect(); }
    void setSelection(int, int start, int end) override {
        // QLineEdit wants a length, not an end: 2 to 5 becomes start 2, length 3.
        Field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return Field()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    QRect characterRect(int offset) const override {
        // From the caret's place, by the advance of the text between it and `offset`.
        const WordField& field = *Field();
        const QString text = field.text();
        const QFontMetrics metrics = field.fontMetrics();
        const QRect caret = field.CaretRect();
        const int caretX = caret.left();
        // With 10 pixels a character and the caret before character 3 at x = 50, offset 1 gives 50
        // + 10 - 30 = 30.
        const int x = caretX + metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(field.cursorPosition()));
        // At the end of the text mid() is empty, so the rectangle has width 0.
        const int width = metrics.horizontalAdvance(text.mid(offset, 1));
        const QRect local(x, caret.top(), width, caret.height());
        return {field.mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        // One run without attributes over the whole text.
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // The unchecked cast holds because the constructor takes nothing but a WordField.
    WordField* Field() const { return static_cast<WordField*>(widget()); }
};

} // namespace

QAccessibleInterface* ReadFieldWhole(WordField* field) {
    return new FieldReading(field);
}

// A null `reading` gives false.
bool ReadsFieldWhole(QAccessibleInterface* reading) {
    return dynamic_cast<FieldReading*>(reading) != nullptr;
}

} // namespace kvarlin
