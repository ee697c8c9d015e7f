#include "ui/qt/word_field.h"

#include <QValidator>

namespace kvarlin {
namespace {

// Accepts the text the game last wrote and nothing else.
class OnlyTheGamesText final : public QValidator {
public:
    explicit OnlyTheGamesText(WordField* field) : QValidator(field), field_(*field) {}
    State validate(QString& input, int& /*position*/) const override {
        return input == field_.GameText() ? Acceptable : Invalid;
    }

private:
    const WordField& field_;
};

} // namespace

WordField::WordField(QWidget* parent) : QLineEdit(parent) {
    setValidator(new OnlyTheGamesText(this));
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
}

void WordField::SetGameText(const QString& text) {
    gameText_ = text;
    setText(text); // a write of the program's own: not validated, and the undo history goes
}

} // namespace kvarlin
