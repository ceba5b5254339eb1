#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "orlith_core/utf8.h"

using namespace orlith_core;

TEST(Utf8TrimEnd, StopsAtInvalidBytesAndKeepsPartialSequences) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"a \t\n", "a"},
        {"a\u00a0\u2028\u3000", "a"},                // multi-byte white space
        {"\u2028", ""},
        {"a\xE2\x80\xA8\x80", "a\xE2\x80\xA8\x80"},  // a stray continuation byte is not white space
        {"a\x80\x80\x80\x80 ", "a\x80\x80\x80\x80"},
        {"\xE2\xE2\x80\xA8", "\xE2"},                // a broken lead before a valid separator
        {"a\xE2\x80", "a\xE2\x80"},                  // truncated sequence
        {"  ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::trim_end(c.text), c.trimmed);
}

TEST(Utf8TrimEnd, TakesTimeOnlyForWhatItRemoves) {
    // Trimming a long text repeatedly, as nested readings do, must stay linear.
    std::string text(1'000'000, 'x');
    text += "  ";
    std::string_view rest = text;
    for (int i = 0; i < 100'000; ++i) rest = utf8::trim_end(rest.substr(0, rest.size() - 1));
    EXPECT_EQ(rest.size(), text.size() - 2 - 100'000 + 1);
}
