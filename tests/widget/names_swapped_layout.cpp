// The window's layout of a game with a fault put in, for the checks that find the buttons
// by their screen-reader names: «ход» and «скажу слово» swap their names and keep their
// captions. Linked in place of the game's own (src/ui/layout/window_layout.cpp).
#include "ui/layout/window_layout.h"
#include "ui/layout/window_layout_table.h"

#include <utility>

namespace kvarlin {
namespace {

constexpr WindowLayout NamesSwapped(WindowLayout layout) {
    ControlLayout* move = nullptr;
    ControlLayout* sayWord = nullptr;
    for (ControlLayout& control : layout.controls) {
        if (control.role == Role::MoveButton) {
            move = &control;
        } else if (control.role == Role::SayWordButton) {
            sayWord = &control;
        }
    }
    std::swap(move->accessibleName, sayWord->accessibleName);
    return layout;
}

constexpr WindowLayout kNamesSwapped = NamesSwapped(kWindowLayout);
static_assert(ControlOf(kNamesSwapped, Role::MoveButton).accessibleName ==
                  ControlOf(kWindowLayout, Role::SayWordButton).accessibleName &&
              ControlOf(kNamesSwapped, Role::MoveButton).caption ==
                  ControlOf(kWindowLayout, Role::MoveButton).caption);

} // namespace

const WindowLayout& GameWindowLayout() {
    return kNamesSwapped;
}

} // namespace kvarlin
