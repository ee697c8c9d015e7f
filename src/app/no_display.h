#pragma once

namespace kvarlin {

// While it lives (around the QApplication's construction), Qt's failure to reach any
// display is told in the game's own words on stderr, in Russian and English, naming the
// displays that were tried, and ends the program with status 1 instead of Qt's abort.
// What Qt says meanwhile is held back: after a failure it follows the game's message as
// detail; after a success it is passed on to the handler that was there before, except
// what `expected` says was expected and tells the player nothing.
class NoDisplayMessage {
public:
    explicit NoDisplayMessage(bool (*expected)(const char* message));
    ~NoDisplayMessage();
    NoDisplayMessage(const NoDisplayMessage&) = delete;
    NoDisplayMessage& operator=(const NoDisplayMessage&) = delete;
};

} // namespace kvarlin
