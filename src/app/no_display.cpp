#include "app/no_display.h"

#include "rules/texts.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace kvarlin {
namespace {

struct HeldMessage {
    QtMsgType type;
    // Where it was said: the logging macros' own strings, which last.
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

QtMessageHandler gPrevious = nullptr;
bool (*gExpected)(const char*) = nullptr;
std::vector<HeldMessage> gHeld;

// «DISPLAY=:0» or «DISPLAY не задан» / «DISPLAY unset».
std::string Variable(const char* name, const char* unset) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(name) + "=" + value
                                              : std::string(name) + " " + unset;
}

// What Qt tried, in one language: the platforms that QT_QPA_PLATFORM names, or else both
// of the desktop's own, each with the variable that tells it where its display is.
std::string Tried(const TriedWords& words) {
    const char* forced = std::getenv("QT_QPA_PLATFORM");
    std::vector<std::string> platforms;
    if (forced != nullptr && *forced != '\0') {
        const std::string list = forced;
        for (std::size_t from = 0; from <= list.size();) {
            const std::size_t end = std::min(list.find(';', from), list.size());
            platforms.push_back(list.substr(from, end - from));
            from = end + 1;
        }
    } else {
        platforms = {"xcb", "wayland"};
    }
    std::string tried;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        if (i > 0) {
            tried += i + 1 == platforms.size() ? words.lastAnd : ", ";
        }
        const std::string& name = platforms[i];
        if (name == "xcb") {
            tried += "X11 (" + Variable("DISPLAY", words.unset) + ")";
        } else if (name.rfind("wayland", 0) == 0) {
            tried += "Wayland (" + Variable("WAYLAND_DISPLAY", words.unset) + ")";
        } else {
            tried += "QT_QPA_PLATFORM=" + name;
        }
    }
    return tried;
}

[[noreturn]] void SayNoDisplay() {
    std::fputs(NoDisplayText(Tried(kTriedInRussian), Tried(kTriedInEnglish)).c_str(), stderr);
    for (const HeldMessage& held : gHeld) {
        std::fprintf(stderr, "  Qt: %s\n", qPrintable(held.text));
    }
    std::fflush(stderr);
    std::_Exit(1);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The only fatal message that the construction of the application gives is that
        // no platform could be started: no display was reached.
        SayNoDisplay();
    }
    if (gExpected != nullptr && gExpected(qPrintable(text))) {
        return;
    }
    gHeld.push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

NoDisplayMessage::NoDisplayMessage(bool (*expected)(const char* message)) {
    gExpected = expected;
    gPrevious = qInstallMessageHandler(Hold);
}

NoDisplayMessage::~NoDisplayMessage() {
    qInstallMessageHandler(gPrevious);
    for (HeldMessage& held : std::exchange(gHeld, {})) {
        const QMessageLogContext context(held.file, held.line, held.function, held.category);
        qt_message_output(held.type, context, held.text);
    }
}

} // namespace kvarlin
