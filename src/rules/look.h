#pragma once

#include "rules/view.h"

#include <array>

// How start-up colours the window and sets the word field's font, through the view
// interface. Each number is written here only: the rules give them to the window, and the
// benchmarks' floor window (bench/floor_window.cpp) takes the same ones.
namespace kvarlin {

// A colour by its red, green and blue, each 0 to 255.
struct Rgb {
    int red;
    int green;
    int blue;
};

inline constexpr Rgb kGroundColour = {128, 128, 128}; // grey
inline constexpr Rgb kLineColour = {0, 255, 0};       // green

// One colour that start-up gives one element of the window.
struct StartColour {
    Element element;
    ColourPart part;
    Rgb colour;
};

// In the order start-up gives them: the window's ground and text, the word field's ground
// (its text keeps the desktop's colour), then each status line's ground and text.
inline constexpr std::array<StartColour, 9> kStartColours = {{
    {Element::Window, ColourPart::Background, kGroundColour},
    {Element::Window, ColourPart::Text, kLineColour},
    {Element::Field, ColourPart::Background, kGroundColour},
    {Element::Label1, ColourPart::Background, kGroundColour},
    {Element::Label1, ColourPart::Text, kLineColour},
    {Element::Label2, ColourPart::Background, kGroundColour},
    {Element::Label2, ColourPart::Text, kLineColour},
    {Element::Label3, ColourPart::Background, kGroundColour},
    {Element::Label3, ColourPart::Text, kLineColour},
}};

// The word field's font: 14 points, bold.
inline constexpr double kFieldFontPoints = 14;
inline constexpr bool kFieldFontBold = true;

} // namespace kvarlin
