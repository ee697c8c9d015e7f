/*
 * Prints what the rules do to their view, host, cues and random source as lines of one transcript,
 * and answers their boxes from queues filled beforehand. Output goes through the shared
 * Transcript, which holds back the latest field text until another line or a Flush, so a caller
 * has to Flush at the end to see a trailing field write. The view also remembers the field's text
 * and the visible and enabled flags, because the rules and the runner read them back. A box whose
 * queue is empty throws ScenarioError.
 */
#include "scripted_world.h"

#include "base/utf8.h"
#include "rules/texts.h"
#include "script_line.h"

#include <sstream>

namespace kvarlin::replay {

namespace {

// The text in UTF-8 between double quotes, as the transcript shows texts.
std::string QuotedUtf8(std::u32string_view text) {
    return Quote(ToUtf8(text));
}
std::string Bool(bool value) {
    return value ? "true" : "false";
}

const char* ElementName(Element element) {
    switch (element) {
    case Element::Window:
        return "window";
    case Element::Field:
        return "field";
    case Element::Label1:
        return "label1";
    case Element::Label2:
        return "label2";
    case Element::Label3:
        return "label3";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler that warns
    // about unhandled enumerators can point out a new one.
    return "?";
}

const std::string kTitle = ToUtf8(kBoxTitle);

} // namespace

void Transcript::Line(const std::string& line) {
    // The held field text was written before this line's effect, so it has to come out first to
    // keep the order.
    Flush();
    out_ << line << '\n';
}

void Transcript::Field(std::u32string_view text) {
    // Copies the text, since the view passed in may not outlive the call. A second write before
    // the next line replaces the first.
    pendingField_ = std::u32string(text);
}

void Transcript::Flush() {
    // An empty optional means no write is waiting; a write of empty text still prints, as field
    // "".
    if (pendingField_) {
        // Goes straight to the stream: Line calls Flush, and with the text still pending the two
        // would recurse without end.
        out_ << "field " << QuotedUtf8(*pendingField_) << '\n';
        pendingField_.reset();
    }
}

void ScriptedView::WriteBucksLine(std::int32_t bucks) {
    out_.Line("bucks-line " + QuotedUtf8(BucksLineText(bucks)));
}
void ScriptedView::WriteMovesLine(std::int16_t movesLeft) {
    out_.Line("moves-line " + QuotedUtf8(MovesLineText(movesLeft)));
}
void ScriptedView::WriteRankLine(std::u32string_view rank) {
    out_.Line("rank-line " + QuotedUtf8(RankLineText(rank)));
}
void ScriptedView::WriteField(std::u32string_view text) {
    // Stored at once, though the printing waits, so ReadField gives the new text immediately.
    field_ = text;
    out_.Field(text);
}
void ScriptedView::ShowField(bool shown) {
    // Separate from the enabled flag: FieldUsable needs both, and hiding the field does not
    // disable it.
    fieldVisible_ = shown;
    out_.Line("field-visible " + Bool(shown));
}
void ScriptedView::EnableField(bool enabled) {
    fieldEnabled_ = enabled;
    out_.Line("field-enabled " + Bool(enabled));
}
void ScriptedView::FocusField() {
    out_.Line("field-focus");
}
void ScriptedView::ShowMoveButton(bool shown) {
    moveVisible_ = shown;
    out_.Line("move-visible " + Bool(shown));
}
void ScriptedView::EnableMoveButton(bool enabled) {
    moveEnabled_ = enabled;
    out_.Line("move-enabled " + Bool(enabled));
}
void ScriptedView::Message(std::u32string_view text) {
    out_.Line("message " + QuotedUtf8(text) + " title " + Quote(kTitle));
}
// The help after the text names the scenario's program directory, a new temporary folder
// at each run: the transcript records the rules' text before it.
void ScriptedView::MessageWithHelp(std::u32string_view text, std::u32string_view /*whole*/) {
    Message(text);
}
Answer ScriptedView::Ask(std::u32string_view text) {
    // Checked first because front() on an empty deque is undefined. The throw comes before any ask
    // line is printed.
    if (answers_.yesNo.empty()) {
        throw ScenarioError("a Yes/No box asks " + QuotedUtf8(text) +
                            " and no yes or no is queued");
    }
    const Answer answer = answers_.yesNo.front();
    answers_.yesNo.pop_front();
    out_.Line("ask " + QuotedUtf8(text) + " title " + Quote(kTitle) + " -> " +
              (answer == Answer::Yes ? "yes" : "no"));
    return answer;
}
std::u32string ScriptedView::Input(std::u32string_view prompt, InputTitle title) {
    if (answers_.replies.empty()) {
        throw ScenarioError("an input box asks " + QuotedUtf8(prompt) + " and no reply is queued");
    }
    // Copied out before pop_front destroys the queued string.
    std::u32string reply = answers_.replies.front();
    answers_.replies.pop_front();
    const std::string titled = title == InputTitle::Game ? " title " + Quote(kTitle) : "";
    out_.Line("input " + QuotedUtf8(prompt) + titled + " -> " + QuotedUtf8(reply));
    return reply;
}
void ScriptedView::Beep() {
    out_.Line("beep");
}
void ScriptedHost::EndProgram(int /*exitStatus*/) {
    out_.Line("end");
}
void ScriptedView::SetColour(Element element, ColourPart part, int red, int green, int blue) {
    std::ostringstream line;
    line << "colour " << ElementName(element) << ' '
         << (part == ColourPart::Background ? "background" : "text") << ' ' << red << ' ' << green
         << ' ' << blue;
    out_.Line(line.str());
}
void ScriptedView::SetFieldFont(double points, bool bold) {
    std::ostringstream line;
    // Default stream formatting: 12.0 prints as 12 and 9.75 as 9.75.
    line << "field-font " << points << ' ' << (bold ? "bold" : "regular");
    out_.Line(line.str());
}

void PrintCues(quiet::RecordingCues& cues, Transcript& out) {
    // Holds the transcript by reference, so it must outlive every cue played through this
    // callback. Replaces any earlier onCue.
    cues.onCue = [&out](Cue cue, CueMode mode) {
        out.Line("cue " + std::string(CueFileName(cue)) +
                 (mode == CueMode::Synchronous ? " sync" : " async"));
    };
}

void PrintReseeds(quiet::ListedRandom& random, Transcript& out) {
    random.onReseed = [&out] { out.Line("reseed"); };
    // ListedRandom calls this before throwing its own NoListedValue, so the scenario ends with a
    // ScenarioError instead.
    random.whenOut = [] {
        throw ScenarioError("the game draws a random number and none is queued");
    };
}

// Returns the line without printing it, so a pending field write stays pending until the caller
// passes the result to Line.
std::string StateLine(const GameState& s, ScriptedView& view) {
    std::ostringstream line;
    line << "state wordList=" << s.wordList.lines.size() << " wordLen=" << s.wordLen
         << " usedLetters=";
    bool first = true;
    for (std::size_t i = 0; i < s.usedLetters.size(); ++i) {
        // Empty slots are skipped but indexes are kept: letters a and b in slots 8 and 9 give
        // 8:"a",9:"b". With no letters tried, nothing follows the equals sign.
        if (!s.usedLetters[i].empty()) {
            line << (first ? "" : ",") << i << ':' << QuotedUtf8(s.usedLetters[i]);
            first = false;
        }
    }
    line << " letters=" << s.letters.size() << " word=" << QuotedUtf8(s.word)
         << " mask=" << QuotedUtf8(s.mask) << " movesLeft=" << s.movesLeft
         << " sayAttempts=" << s.sayAttempts << " bucks=" << s.bucks << " bandShort=" << s.bandShort
         << " bandMedium=" << s.bandMedium << " bandLong=" << s.bandLong
         << " pinLetter1=" << QuotedUtf8(s.pinLetter1) << " pinLetter2=" << QuotedUtf8(s.pinLetter2)
         << " solvedCount=" << s.solvedCount << " rankCounter=" << s.rankCounter
         << " rank=" << QuotedUtf8(s.rank) << " pinPos1=" << s.pinPos1 << " pinPos2=" << s.pinPos2
         << " field=" << QuotedUtf8(view.ReadField())
         << " fieldVisible=" << Bool(view.IsFieldVisible());
    return line.str();
}

} // namespace kvarlin::replay
