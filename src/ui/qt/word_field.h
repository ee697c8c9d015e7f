#pragma once

#include <QLineEdit>

namespace kvarlin {

// The word field (Text1): read-only for the player, who can still put the caret into it,
// move it and select text. Qt's own read-only mode hides the caret, so the field stays
// editable for Qt and refuses every change that does not come from the game instead:
// typing, deleting, pasting, dropping and undoing all fail its validation.
class WordField final : public QLineEdit {
public:
    explicit WordField(QWidget* parent);

    // The game's write: the whole text is replaced.
    void SetGameText(const QString& text);
    const QString& GameText() const { return gameText_; }

private:
    QString gameText_;
};

} // namespace kvarlin
