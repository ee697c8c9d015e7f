#pragma once

#include <QString>

class QWidget;

// The game's modal boxes: no icon, the title "Игра" (or the application's title for an
// input box without one of its own).
namespace kvarlin {

void ShowMessageBox(QWidget* parent, const QString& text);
// True for Yes. The box has no third way out: Esc and its close button do nothing.
bool AskYesNo(QWidget* parent, const QString& text);
// The text exactly as typed; the empty text when cancelled or closed.
QString AskText(QWidget* parent, const QString& prompt, const QString& title);

} // namespace kvarlin
