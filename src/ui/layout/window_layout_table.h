#pragma once

#include "rules/texts.h"
#include "ui/layout/window_layout.h"

namespace kvarlin {

// A status line, read by its text; its description tells which line it is.
constexpr ControlLayout StatusLineRow(Role role, std::u32string_view description, TwipRect place,
                                      Element colours) {
    return {role, Kind::StatusLine, {}, {}, description, place, colours};
}
// The word field, read by its name and description, and its text whole.
constexpr ControlLayout WordFieldRow(std::u32string_view name, std::u32string_view description,
                                     TwipRect place, Element colours) {
    return {Role::WordField, Kind::WordField, {}, name, description, place, colours};
}
// A button, read by its caption.
constexpr ControlLayout ButtonRow(Role role, std::u32string_view caption, TwipRect place) {
    return {role, Kind::Button, caption, caption, {}, place, std::nullopt};
}

// The window's layout, written once: the game's window is built from it, the benchmarks'
// floor window too, and the tests read places and sizes from it.
inline constexpr WindowLayout kWindowLayout = {
    .menu = {.caption = kHelpMenu,
             .items = {{{MenuItem::About, kAboutItem, Qt::Key_F1},
                        {MenuItem::Keys, kKeysItem, Qt::Key_unknown}}}},
    .clientWidth = 4680,
    .clientHeight = 3150,
    .clientColours = Element::Window,
    .controls = {{
        StatusLineRow(Role::RankLine, kRankLineDescription, {562, 283, 75, 195}, Element::Label3),
        StatusLineRow(Role::MovesLine, kMovesLineDescription, {2340, 283, 75, 195},
                      Element::Label2),
        StatusLineRow(Role::BucksLine, kBucksLineDescription, {562, 567, 75, 195}, Element::Label1),
        WordFieldRow(kWordFieldName, kWordFieldDescription, {240, 907, 4212, 567}, Element::Field),
        ButtonRow(Role::MoveButton, kMoveButton, {1778, 1701, 1134, 283}),
        ButtonRow(Role::NewWordButton, kNewWordButton, {120, 2268, 1417, 283}),
        ButtonRow(Role::BuyLetterButton, kBuyLetterButton, {1680, 2268, 1417, 283}),
        ButtonRow(Role::SayWordButton, kSayWordButton, {3240, 2268, 1417, 283}),
    }},
    // «новое слово», the word field, «ход», «скажу слово», «куплю букву».
    .tabOrder = {Role::NewWordButton, Role::WordField, Role::MoveButton, Role::SayWordButton,
                 Role::BuyLetterButton},
};

// Each role has its one row, so ControlOf finds every control.
constexpr bool EachRoleOnce(const WindowLayout& layout) {
    for (std::size_t role = 0; role < kControlCount; ++role) {
        int rows = 0;
        for (const ControlLayout& control : layout.controls) {
            rows += static_cast<std::size_t>(control.role) == role ? 1 : 0;
        }
        if (rows != 1) {
            return false;
        }
    }
    return true;
}
static_assert(EachRoleOnce(kWindowLayout), "a role without its one row in the window's layout");

} // namespace kvarlin
