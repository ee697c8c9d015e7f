#pragma once

#include "rules/look.h"
#include "rules/view.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

class QWidget;

namespace kvarlin {

// Places and sizes are given in twips, 1/1440 inch: 15 to a pixel at 96 dpi. They stay in
// the unit the window's layout was first drawn in, so that each number can be held against
// that layout as it is. Qt's device-independent pixels are 96 dpi pixels, so high-DPI
// scaling keeps them right.
constexpr int Px(int twips) {
    return (twips * 2 + 15) / 30;
}
struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};
inline QRect Pixels(TwipRect place) {
    return {Px(place.left), Px(place.top), Px(place.width), Px(place.height)};
}

// The controls of the window's client area, by their roles.
enum class Role {
    RankLine,
    MovesLine,
    BucksLine,
    WordField,
    MoveButton,
    NewWordButton,
    BuyLetterButton,
    SayWordButton,
};
enum class Kind { StatusLine, WordField, Button };

// One control: what it is, what it says, where it stands and whose colours it takes.
struct ControlLayout {
    Role role;
    Kind kind;
    // A button's caption; the status lines show the game's texts, the field its word.
    std::u32string_view caption;
    // What a screen reader calls it: empty for a status line, which is read by its text.
    std::u32string_view accessibleName;
    std::u32string_view accessibleDescription;
    // A status line keeps the top-left corner of its place and takes its text's size.
    TwipRect place;
    // The element of the view interface whose colours it takes, from start-up; a button
    // keeps the desktop's.
    std::optional<Element> colours;
};

inline constexpr std::size_t kControlCount = 8;

// The menu bar's one menu, «?», and its items in their order; its name for a screen reader
// is given where the screen reader's names are (reader_names.h).
enum class MenuItem { About, Keys };
struct MenuItemLayout {
    MenuItem item;
    std::u32string_view caption;
    Qt::Key shortcut; // Qt::Key_unknown for none
};
struct MenuLayout {
    std::u32string_view caption;
    std::array<MenuItemLayout, 2> items;
};

// The window: its menu, and below the menu bar the client area's size and colours, and its
// controls in the order they are made, which is the order a screen reader lists them in.
struct WindowLayout {
    MenuLayout menu;
    int clientWidth;
    int clientHeight;
    Element clientColours;
    std::array<ControlLayout, kControlCount> controls;
    // Where Tab goes, from the first control that takes the focus.
    std::array<Role, 5> tabOrder;
};

// A text of the layout as Qt shows it.
inline QString ToQt(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// The layout the game's window is built from (window_layout.cpp).
const WindowLayout& GameWindowLayout();

constexpr const ControlLayout& ControlOf(const WindowLayout& layout, Role role) {
    for (const ControlLayout& control : layout.controls) {
        if (control.role == role) {
            return control;
        }
    }
    return layout.controls[0]; // never: the table has a row for each role, as it checks
}
inline QSize ClientPixels(const WindowLayout& layout) {
    return {Px(layout.clientWidth), Px(layout.clientHeight)};
}

// Gives a newly made `control` its row: its place, its names for a screen reader, and for a
// status line or the field, its text's alignment and ground.
void PlaceControl(QWidget& control, const ControlLayout& row);

// Colours `part` of `control`, which takes the colours of `element`: the field's ground and
// text are its base and text, the others' their window and window text.
void ColourControl(QWidget& control, Element element, ColourPart part, Rgb colour);

} // namespace kvarlin
