// The view operations of the game, carried out on Form1's widgets.
#include "ui/qt/boxes.h"
#include "ui/qt/form1.h"
#include "ui/qt/word_field.h"

#include "base/utf8.h"
#include "rules/texts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvarlin {
namespace {

// The game's text as Qt shows it.
QString ToQString(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

void SetLine(QLabel* label, const std::u32string& text) {
    label->setText(ToQString(text));
    label->adjustSize(); // the line takes its text's size; its top-left corner stays
}

} // namespace

void Form1::WriteBucksLine(std::int32_t bucks) {
    SetLine(label1_, BucksLineText(bucks));
}
void Form1::WriteMovesLine(std::int16_t movesLeft) {
    SetLine(label2_, MovesLineText(movesLeft));
}
void Form1::WriteRankLine(std::u32string_view rank) {
    SetLine(label3_, RankLineText(rank));
}

std::u32string Form1::ReadField() {
    return text1_->text().toStdU32String();
}
void Form1::WriteField(std::u32string_view text) {
    text1_->SetGameText(ToQString(text));
}
bool Form1::IsFieldVisible() {
    // The flag last set by show or hide, also while the window itself is not shown yet.
    return !text1_->isHidden();
}
void Form1::ShowField(bool shown) {
    text1_->setVisible(shown);
}
void Form1::EnableField(bool enabled) {
    text1_->setEnabled(enabled);
}
void Form1::FocusField() {
    text1_->setFocus(Qt::OtherFocusReason);
}

Caret Form1::ReadCaret() {
    // Just after the selection's end, whichever way it was made; the caret otherwise.
    const int end = text1_->hasSelectedText() ? text1_->selectionEnd() : text1_->cursorPosition();
    return {end, 0}; // a single-line field: its one line starts at 0
}

void Form1::ShowMoveButton(bool shown) {
    command2_->setVisible(shown);
}
void Form1::EnableMoveButton(bool enabled) {
    command2_->setEnabled(enabled);
}

// A program that has ended (a close or an Esc during a cue) shows no further box: the
// handler that is still running takes each as declined and returns.
void Form1::Message(std::u32string_view text) {
    if (Ended()) {
        return;
    }
    gate_.BoxOpens(keyOwners_);
    if (startingUp_) {
        // The only box of the start-up: a word list that cannot serve. It also says where
        // the game looked and what helps.
        const std::u32string told = std::u32string(text) + U"\r\n\r\n" +
                                    WordListHelpText(FromUtf8Readably(programDir_.string()));
        ShowMessageBox(BoxOwnerOfWindow(), ToQString(told));
        return;
    }
    ShowMessageBox(BoxOwnerOfWindow(), ToQString(text));
}
Answer Form1::Ask(std::u32string_view text) {
    if (Ended()) {
        return Answer::No;
    }
    gate_.BoxOpens(keyOwners_);
    return AskYesNo(BoxOwnerOfWindow(), ToQString(text)) ? Answer::Yes : Answer::No;
}
std::u32string Form1::Input(std::u32string_view prompt, InputTitle title) {
    if (Ended()) {
        return {};
    }
    gate_.BoxOpens(keyOwners_);
    const QString caption = ToQString(title == InputTitle::Game ? kBoxTitle : kAppTitle);
    return AskText(BoxOwnerOfWindow(), ToQString(prompt), caption).toStdU32String();
}

BoxOwner Form1::BoxOwnerOfWindow() {
    // The status lines and the word field, from the first line's top to the field's foot.
    QRect keep = text1_->geometry();
    for (const QLabel* line : {label1_, label2_, label3_}) {
        keep |= line->geometry();
    }
    return {this, QRect(client_->mapTo(this, keep.topLeft()), keep.size())};
}

Form1::Shown Form1::ShownNow() const {
    return {text1_->isHidden() ? QString() : text1_->text(),
            game_.State().word,
            {label1_->text(), label2_->text(), label3_->text()}};
}

void Form1::TellResult(const Shown& before) {
    if (Ended()) {
        return;
    }
    const Shown now = ShownNow();
    QStringList told;
    if (now.field != before.field && !now.field.isEmpty()) {
        told << now.field;
        if (now.word != before.word) {
            // A new word: its length, as its box told it.
            told << ToQString(NewWordLengthNote(now.field.size()));
        }
    }
    for (int line = 0; line < 3; ++line) {
        if (now.lines[line] != before.lines[line]) {
            told << now.lines[line];
        }
    }
    // The control that has the window's focus, the one read when the window is active.
    QWidget* focused = focusWidget();
    if (focused != nullptr && !told.isEmpty()) {
        teller_.Tell(focused, told.join(QStringLiteral("; ")));
    }
}

void Form1::Beep() {
    QApplication::beep();
}

void Form1::SetColour(Element element, ColourPart part, int red, int green, int blue) {
    QWidget* target = nullptr;
    switch (element) {
    case Element::Window:
        target = client_;
        break;
    case Element::Field:
        target = text1_;
        break;
    case Element::Label1:
        target = label1_;
        break;
    case Element::Label2:
        target = label2_;
        break;
    case Element::Label3:
        target = label3_;
        break;
    }
    QPalette palette = target->palette();
    const QColor colour(red, green, blue);
    if (element == Element::Field) {
        palette.setColor(part == ColourPart::Background ? QPalette::Base : QPalette::Text, colour);
    } else {
        palette.setColor(part == ColourPart::Background ? QPalette::Window : QPalette::WindowText,
                         colour);
    }
    target->setPalette(palette);
}

void Form1::SetFieldFont(double points, bool bold) {
    QFont font = text1_->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    text1_->setFont(font);
}

} // namespace kvarlin
