#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Everything the rules and the keyboard do to the window and its boxes. The real window
// implements it with Qt; the scenario runner prints each call instead.
namespace kvarlin {

// Label1, Label2 and Label3 are the bucks, moves and rank lines, under the names the
// transcripts print.
enum class Element { Window, Field, Label1, Label2, Label3 };
enum class ColourPart { Background, Text };
enum class Answer { Yes, No };
// An input box shows either the title "Игра" or none of its own (the application's title).
enum class InputTitle { Game, None };

// Two 0-based indices in the word field: just after the selection's end (the caret when
// nothing is selected), and the first character of the caret's line.
struct Caret {
    std::int32_t selectionEnd = 0;
    std::int32_t lineStart = 0;
};

class View {
public:
    virtual ~View() = default;

    // The three status lines, each written in full from one value.
    virtual void WriteBucksLine(std::int32_t bucks) = 0;
    virtual void WriteMovesLine(std::int16_t movesLeft) = 0;
    virtual void WriteRankLine(std::u32string_view rank) = 0;

    // The word field: reading gives exactly the text last written.
    virtual std::u32string ReadField() = 0;
    virtual void WriteField(std::u32string_view text) = 0;
    virtual bool IsFieldVisible() = 0;
    virtual void ShowField(bool shown) = 0;
    virtual void EnableField(bool enabled) = 0;
    virtual void FocusField() = 0; // only while the field is visible
    virtual Caret ReadCaret() = 0;

    // The move button, «ход».
    virtual void ShowMoveButton(bool shown) = 0;
    virtual void EnableMoveButton(bool enabled) = 0;

    // Modal boxes, all titled "Игра", without icons. Ask offers Yes and No only.
    virtual void Message(std::u32string_view text) = 0;
    // An OK box like Message whose text goes on with help for the player: it shows `whole`,
    // which is `text` and the help after it (the start-up's box of a word list that cannot
    // serve, whose help names the program's folder). The transcripts record `text` alone.
    virtual void MessageWithHelp(std::u32string_view text, std::u32string_view whole) = 0;
    virtual Answer Ask(std::u32string_view text) = 0;
    // The empty text when the player cancels or confirms an empty entry.
    virtual std::u32string Input(std::u32string_view prompt, InputTitle title) = 0;

    virtual void Beep() = 0;

    virtual void SetColour(Element element, ColourPart part, int red, int green, int blue) = 0;
    virtual void SetFieldFont(double points, bool bold) = 0;
};

} // namespace kvarlin
