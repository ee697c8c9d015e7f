// Names that the system keeps as bytes are shown as text: well-formed UTF-8 as it reads,
// each stray byte as \xHH.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kvarlin {
namespace {

TEST(FromUtf8Readably, ShowsWellFormedTextAndEachStrayByte) {
    struct Case {
        std::string bytes;
        std::u32string shown;
    };
    const Case cases[] = {
        {"", U""},
        {"/usr/lib/games/kvarlin", U"/usr/lib/games/kvarlin"},
        {"/home/\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0", U"/home/игра"},
        // «игра» in Windows-1251: none of its bytes is UTF-8.
        {"/tmp/\xe8\xe3\xf0\xe0", U"/tmp/\\xE8\\xE3\\xF0\\xE0"},
        // A sequence cut short, then a letter: the lead byte alone is stray.
        {"\xd0"
         "a",
         U"\\xD0a"},
        // An overlong slash and a surrogate are not UTF-8 either.
        {"\xc0\xaf", U"\\xC0\\xAF"},
        {"\xed\xa0\x80", U"\\xED\\xA0\\x80"},
        {"\xff\xfe\xd0\xba", U"\\xFF\\xFEк"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromUtf8Readably(c.bytes), c.shown) << ToUtf8(c.shown);
        // Whatever shows stray bytes cannot be taken for well-formed text.
        EXPECT_EQ(FromUtf8(c.bytes).has_value(), c.shown.find(U'\\') == std::u32string::npos)
            << ToUtf8(c.shown);
    }
}

} // namespace
} // namespace kvarlin
