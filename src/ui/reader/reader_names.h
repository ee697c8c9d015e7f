#pragma once

class QAction;
class QMenuBar;

namespace kvarlin {

// The names a screen reader reads where the captions say little: the application is
// «Кварлин слов» (Qt would read its program name, «kvarlin»), and the menu of `menuBar`
// captioned «?», `helpMenu`, is «Справка»; its caption stays «?». The word field is read
// whole (field_reading.h).
void NameForScreenReaders(QMenuBar& menuBar, QAction& helpMenu);

} // namespace kvarlin
