#pragma once

#include "rules/game.h"
#include "rules/view.h"

#include <cstdint>

// The keys of the window and of the word field. Neither handler changes the game or
// swallows a key; modifiers are not read, so Shift+F2 acts as F2.
namespace kvarlin {

// A key pressed anywhere in the window, taken before the focused control gets it: Ctrl
// gives the word field the focus, F2, F3 and F5 report moves, bucks and rank, Esc ends the
// program.
void WindowKeyDown(Game& game, View& view, std::uint16_t key);

// A key pressed in the word field, taken before the field moves its caret: Left at column 1
// and Right at column wordLen (just before the last letter) beep.
void FieldKeyDown(const GameState& state, View& view, std::uint16_t key);

// 1 + the index just after the selection's end - the start of the caret's line.
std::int32_t CaretColumn(View& view);

} // namespace kvarlin
