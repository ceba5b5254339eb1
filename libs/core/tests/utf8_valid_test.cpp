#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "orlith_core/utf8.h"

using namespace orlith_core;

TEST(Utf8Valid, AcceptsWellFormedTextOnly) {
    struct Case {
        std::string_view text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\u00e9\u3000\U0001F600", true},
        {"\xEF\xBF\xBD", true},        // U+FFFD itself
        {"a\x80", false},              // stray continuation byte
        {"\xC0\xAF", false},           // overlong form
        {"\xED\xA0\x80", false},       // surrogate
        {"\xF4\x90\x80\x80", false},   // past U+10FFFF
        {"\xE3\x80", false},           // cut short at the end
        {"\xE3\x80 x", false},         // cut short before more text
        {"\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::valid(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Utf8IncompleteTail, CountsOnlyASequenceCutShortAtTheEnd) {
    struct Case {
        std::string_view text;
        std::size_t tail;
    };
    const Case cases[] = {
        {"", 0},
        {"ab", 0},
        {"a\xE3", 1},
        {"a\xE3\x80", 2},
        {"a\xE3\x80\x80", 0},          // complete
        {"\xF0\x9F\x98", 3},
        {"\xF0\x9F\x98\x80", 0},
        {"a\x80\x80\x80", 0},          // no lead within reach: invalid, not incomplete
        {"a\xFF", 0},                  // never a lead
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::incomplete_tail(c.text), c.tail) << testing::PrintToString(c.text);
}
