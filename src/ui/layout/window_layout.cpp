// The window's layout as the game builds its window from it. This file holds that one
// function and nothing else: the tests' build of the game with two buttons' names swapped
// links its own in its place (tests/widget/names_swapped_layout.cpp).
#include "ui/layout/window_layout.h"
#include "ui/layout/window_layout_table.h"

namespace kvarlin {

const WindowLayout& GameWindowLayout() {
    return kWindowLayout;
}

} // namespace kvarlin
