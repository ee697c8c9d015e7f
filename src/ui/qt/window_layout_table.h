#pragma once

#include "rules/texts.h"
#include "ui/qt/window_layout.h"

namespace kvarlin {

// The window's layout, written once: the game's window is built from it, the benchmarks'
// floor window too, and the tests read places and sizes from it.
inline constexpr WindowLayout kWindowLayout = {
    .menu = {kHelpMenu,
             {{{MenuItem::About, kAboutItem, Qt::Key_F1},
               {MenuItem::Keys, kKeysItem, Qt::Key_unknown}}}},
    .clientWidth = 4680,
    .clientHeight = 3150,
    .clientColours = Element::Window,
    .controls = {{
        {Role::RankLine,
         Kind::StatusLine,
         {},
         {},
         kRankLineDescription,
         {562, 283, 75, 195},
         Element::Label3},
        {Role::MovesLine,
         Kind::StatusLine,
         {},
         {},
         kMovesLineDescription,
         {2340, 283, 75, 195},
         Element::Label2},
        {Role::BucksLine,
         Kind::StatusLine,
         {},
         {},
         kBucksLineDescription,
         {562, 567, 75, 195},
         Element::Label1},
        {Role::WordField,
         Kind::WordField,
         {},
         kWordFieldName,
         kWordFieldDescription,
         {240, 907, 4212, 567},
         Element::Field},
        {Role::MoveButton,
         Kind::Button,
         kMoveButton,
         kMoveButton,
         {},
         {1778, 1701, 1134, 283},
         std::nullopt},
        {Role::NewWordButton,
         Kind::Button,
         kNewWordButton,
         kNewWordButton,
         {},
         {120, 2268, 1417, 283},
         std::nullopt},
        {Role::BuyLetterButton,
         Kind::Button,
         kBuyLetterButton,
         kBuyLetterButton,
         {},
         {1680, 2268, 1417, 283},
         std::nullopt},
        {Role::SayWordButton,
         Kind::Button,
         kSayWordButton,
         kSayWordButton,
         {},
         {3240, 2268, 1417, 283},
         std::nullopt},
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
