/*
 * Turns key numbers into calls on the view, with the numbers to report read from the game's state;
 * Esc alone acts on the game, through Quit.
 */
#include "keyboard_menu/keyboard.h"

#include "keyboard_menu/keys.h"
#include "rules/texts.h"

namespace kvarlin {

void WindowKeyDown(Game& game, View& view, std::uint16_t key) {
    const GameState& state = game.State();
    switch (key) {
    case kKeyCtrl:
        // With the field hidden, Ctrl does nothing.
        if (view.IsFieldVisible()) {
            view.FocusField();
        }
        break;
    case kKeyF2:
        view.Message(MovesReportText(state.movesLeft));
        break;
    case kKeyF3:
        view.Message(BucksReportText(state.bucks));
        break;
    case kKeyF5:
        view.Message(RankReportText(state.rank));
        break;
    case kKeyEsc:
        game.Quit();
        break;
    default:
        break;
    }
}

// A selection counts by its end, not its start: lineStart 0 and selectionEnd 4 give column 5,
// wherever the selection began.
std::int32_t CaretColumn(View& view) {
    const Caret caret = view.ReadCaret();
    return caret.selectionEnd - caret.lineStart + 1;
}

void FieldKeyDown(const GameState& state, View& view, std::uint16_t key) {
    const std::int32_t column = CaretColumn(view);
    // Against wordLen, not wordLen + 1: Right beeps with the caret before the last letter.
    if ((key == kKeyLeft && column == 1) || (key == kKeyRight && column == state.wordLen)) {
        view.Beep();
    }
}

} // namespace kvarlin
