#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "control_server/line_check.h"

namespace {

using orlith::control_server::LineCheck;

// "blank" only matters for a valid line.
std::pair<bool, bool> verdict(const std::vector<std::string_view>& pieces) {
    LineCheck check;
    for (const auto piece : pieces) check.feed(piece);
    return {check.valid(), check.valid() && check.blank()};
}

TEST(LineCheck, GivesOneVerdictWhereverTheLineIsSplit) {
    struct Case {
        std::string_view text;
        bool valid, blank;
    };
    const Case cases[] = {
        {"", true, true},
        {" \t\r", true, true},
        {"\u3000 \u00a0", true, true},  // multi-byte white space
        {" \u3000x", true, false},
        {"caf\u00e9 \U0001F600", true, false},
        {"\xEF\xBF\xBD", true, false},  // U+FFFD itself is fine
        {"ab\xE3\x80", false, false},   // cut short at the end
        {"\xE3\x80x", false, false},    // cut short inside
        {"a\x80", false, false},
        {"\xC0\xAF", false, false},     // overlong
        {"\xF4\x90\x80\x80", false, false},
    };
    for (const Case& c : cases) {
        const std::pair expected{c.valid, c.blank};
        const auto text = testing::PrintToString(c.text);
        EXPECT_EQ(verdict({c.text}), expected) << text;
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut)
            EXPECT_EQ(verdict({c.text.substr(0, cut), c.text.substr(cut)}), expected) << text << " cut at " << cut;
        std::vector<std::string_view> bytes;
        for (std::size_t i = 0; i < c.text.size(); ++i) bytes.push_back(c.text.substr(i, 1));
        EXPECT_EQ(verdict(bytes), expected) << text << " byte by byte";
    }
}

}  // namespace
