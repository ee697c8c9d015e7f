#pragma once

class QAccessibleInterface;

namespace kvarlin {

class WordField;

// How a screen reader reads the word field: as Qt's own reading of a read-only line edit,
// but with the text's attributes running over the whole text. Qt gives each character an
// empty run of its own, from which Orca takes the line to end one character early and
// reads «р*ба» as «р*б».
QAccessibleInterface* ReadFieldWhole(WordField* field);
// True when `reading` is one that ReadFieldWhole made.
bool ReadsFieldWhole(QAccessibleInterface* reading);

} // namespace kvarlin
