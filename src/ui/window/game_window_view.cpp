// The view operations of the game, carried out on GameWindow's widgets.
#include "ui/boxes/boxes.h"
#include "ui/field/word_field.h"
#include "ui/layout/window_layout.h"
#include "ui/window/game_window.h"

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

void GameWindow::WriteBucksLine(std::int32_t bucks) {
    SetLine(bucksLine_, BucksLineText(bucks));
}
void GameWindow::WriteMovesLine(std::int16_t movesLeft) {
    SetLine(movesLine_, MovesLineText(movesLeft));
}
void GameWindow::WriteRankLine(std::u32string_view rank) {
    SetLine(rankLine_, RankLineText(rank));
}

std::u32string GameWindow::ReadField() {
    return wordField_->text().toStdU32String();
}
void GameWindow::WriteField(std::u32string_view text) {
    wordField_->SetGameText(ToQString(text));
}
bool GameWindow::IsFieldVisible() {
    // The flag last set by show or hide, also while the window itself is not shown yet.
    return !wordField_->isHidden();
}
void GameWindow::ShowField(bool shown) {
    wordField_->setVisible(shown);
}
void GameWindow::EnableField(bool enabled) {
    wordField_->setEnabled(enabled);
}
void GameWindow::FocusField() {
    wordField_->setFocus(Qt::OtherFocusReason);
}

Caret GameWindow::ReadCaret() {
    // Just after the selection's end, whichever way it was made; the caret otherwise.
    const int end =
        wordField_->hasSelectedText() ? wordField_->selectionEnd() : wordField_->cursorPosition();
    return {end, 0}; // a single-line field: its one line starts at 0
}

void GameWindow::ShowMoveButton(bool shown) {
    moveButton_->setVisible(shown);
}
void GameWindow::EnableMoveButton(bool enabled) {
    moveButton_->setEnabled(enabled);
}

// A program that has ended shows no further box: a handler still running takes each as
// declined and returns.
void GameWindow::Message(std::u32string_view text) {
    if (Ended()) {
        return;
    }
    gate_.BoxOpens();
    ShowMessageBox(BoxOwnerOfWindow(), ToQString(text));
}
void GameWindow::MessageWithHelp(std::u32string_view /*text*/, std::u32string_view whole) {
    Message(whole);
}
Answer GameWindow::Ask(std::u32string_view text) {
    if (Ended()) {
        return Answer::No;
    }
    gate_.BoxOpens();
    return AskYesNo(BoxOwnerOfWindow(), ToQString(text)) ? Answer::Yes : Answer::No;
}
std::u32string GameWindow::Input(std::u32string_view prompt, InputTitle title) {
    if (Ended()) {
        return {};
    }
    gate_.BoxOpens();
    const QString caption = ToQString(title == InputTitle::Game ? kBoxTitle : kAppTitle);
    return AskText(BoxOwnerOfWindow(), ToQString(prompt), caption).toStdU32String();
}

BoxOwner GameWindow::BoxOwnerOfWindow() {
    // The status lines and the word field, from the first line's top to the field's foot.
    QRect keep = wordField_->geometry();
    for (const QLabel* line : {bucksLine_, movesLine_, rankLine_}) {
        keep |= line->geometry();
    }
    return {this, QRect(client_->mapTo(this, keep.topLeft()), keep.size())};
}

GameWindow::Shown GameWindow::ShownNow() const {
    return {wordField_->isHidden() ? QString() : wordField_->text(),
            game_.State().word,
            {bucksLine_->text(), movesLine_->text(), rankLine_->text()}};
}

void GameWindow::TellResult(const Shown& before) {
    if (Ended()) {
        return;
    }
    const Shown now = ShownNow();
    QStringList told;
    // Letters only ever come out of a word in play: a mask that hides more, or one that
    // follows an empty or solved field, is a new word's, also when it is the same word.
    const auto hiddenBefore = before.field.count(QLatin1Char('*'));
    const auto hiddenNow = now.field.count(QLatin1Char('*'));
    const bool newWord = now.word != before.word || hiddenNow > hiddenBefore || hiddenBefore == 0;
    if (now.field != before.field && !now.field.isEmpty()) {
        if (!newWord) {
            // Letters of the word in play came out: how many, then the mask.
            told << ToQString(OpenedLettersNote(hiddenBefore - hiddenNow));
        }
        told << now.field;
        if (newWord) {
            // A new word: its length, as its box told it.
            told << ToQString(NewWordLengthNote(now.field.size()));
        }
    } else if (!newWord && now.lines[1] != before.lines[1] && now.lines[0] != before.lines[0]) {
        // A move that took its turn and the fine, and opened nothing.
        told << ToQString(kMissNote);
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

void GameWindow::Beep() {
    if (beep_) {
        beep_();
        return;
    }
    QApplication::beep();
}

void GameWindow::SetColour(Element element, ColourPart part, int red, int green, int blue) {
    // The element's control as the window's layout names it; the window's own colours are
    // its client area's.
    const WindowLayout& layout = GameWindowLayout();
    QWidget* target = element == layout.clientColours ? client_ : nullptr;
    for (const ControlLayout& row : layout.controls) {
        if (row.colours == element) {
            target = ControlFor(row.role);
        }
    }
    if (target != nullptr) {
        ColourControl(*target, element, part, {red, green, blue});
    }
}

void GameWindow::SetFieldFont(double points, bool bold) {
    QFont font = wordField_->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    wordField_->setFont(font);
}

} // namespace kvarlin
