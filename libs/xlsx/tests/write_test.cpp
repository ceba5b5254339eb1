#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/write.h"
#include "orlith_xlsx/xml/xstring.h"

using namespace orlith_xlsx::xml;

namespace {

struct Case {
    std::string in;
    std::string want;
};

}  // namespace

TEST(Esc, EscapesMarkupAndDropsWhatXmlCannotCarry) {
    const Case cases[] = {
        {"<&>", "&lt;&amp;&gt;"},
        {"\"'", "\"'"},
        {"a\x01" "b\tc\nd\re", "ab\tc\nd&#13;e"},
        {"x\uFFFEy\uFFFFz\uFFFD", "xyz\uFFFD"},
        {"\u00a0\U0001F600", "\u00a0\U0001F600"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(esc(in), want) << in;
}

TEST(EscAttr, AlsoEscapesQuotesAndWhiteSpaceControls) {
    const Case cases[] = {
        {"a\nb", "a&#10;b"},
        {"\t\r", "&#9;&#13;"},
        {"\"'<&>", "&quot;'&lt;&amp;&gt;"},
        {"\x1F" "x\uFFFF", "x"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(esc_attr(in), want) << in;
}

TEST(EncodeXstring, EscapesControlsAndLookAlikes) {
    const Case cases[] = {
        {"\x01", "_x0001_"},
        {"\x1F", "_x001F_"},
        {"\x7F", "_x007F_"},
        {"\u0085\u009F", "_x0085__x009F_"},
        {"\uFFFE\uFFFF", "_xFFFE__xFFFF_"},
        {"\t\n\r", "\t\n\r"},
        {"\u00a0\U0001F600<&", "\u00a0\U0001F600<&"},
        {"_x0041_", "_x005F_x0041_"},
        {"_x004G_", "_x004G_"},
        {"_X0041_", "_X0041_"},
        {"a_b_", "a_b_"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(encode_xstring(in), want) << in;
}

// Every C0 control but tab, LF and CR becomes an escape, CR a reference; characters
// above U+FFFF pass as they are; markup is escaped after the escapes are made.
TEST(EscXstring, EscapesEveryControlAndCarriageReturn) {
    std::vector<Case> cases;
    for (char c = 0; c < 0x20; ++c) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(c));
        const std::string written = c == '\t' || c == '\n' ? std::string(1, c) : c == '\r' ? "&#13;" : escape;
        cases.push_back({"a" + std::string(1, c) + "b", "a" + written + "b"});
    }
    cases.push_back({"cr\rlf\r\n", "cr&#13;lf&#13;\n"});
    cases.push_back({"\U00010000\U0001F600\U0010FFFF", "\U00010000\U0001F600\U0010FFFF"});
    cases.push_back({"<\r&_x000D_>", "&lt;&#13;&amp;_x005F_x000D_&gt;"});
    for (const auto& [in, want] : cases) EXPECT_EQ(esc_xstring(in), want) << in;
}

TEST(Num, IntegersPlainlyOtherwiseShortestDigits) {
    const struct {
        double x;
        const char* want;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {3.0, "3"},
        {-5.0, "-5"},
        {123456789012345.0, "123456789012345"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1000000000000000.0"},
        {9007199254740992.0, "9007199254740992.0"},
        {-1e15, "-1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1000000000000000.5, "1000000000000000.5"},
        {-0.00012345678901234567, "-0.00012345678901234567"},
        {1e16, "1E16"},
        {-1e16, "-1E16"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012345.5, "123456789012345.5"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e-5, "1E-5"},
        {1.5e300, "1.5E300"},
        {-2.5e-10, "-2.5E-10"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(num(c.x), c.want) << c.want;
}

TEST(HexRgb, SixUpperCaseDigitsOfTheLow24Bits) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x000000, "000000"}, {0xABCDEF, "ABCDEF"}, {0x0A0B0C, "0A0B0C"}, {0xFF123456, "123456"}};
    for (const auto& [rgb, want] : cases) EXPECT_EQ(hex_rgb(rgb), want) << want;
}

TEST(TEl, PreservesOuterWhiteSpaceAndLineFeeds) {
    const Case cases[] = {
        {"", "<t></t>"},
        {"a b", "<t>a b</t>"},
        {" a", "<t xml:space=\"preserve\"> a</t>"},
        {"a\t", "<t xml:space=\"preserve\">a\t</t>"},
        {"a\nb", "<t xml:space=\"preserve\">a\nb</t>"},
        {"a\tb\rc", "<t>a\tb&#13;c</t>"},
        {"<_x0041_\x01>", "<t>&lt;_x005F_x0041__x0001_&gt;</t>"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(t_el(in), want) << in;
}

// What the writer encodes, the reader decodes: random texts survive esc_xstring as
// element text.
TEST(EscXstring, RoundTripsThroughElementText) {
    const char32_t pool[] = {U'a', U'_', U'x', U'0', U'4', U'1', U'F', U'D', U'8', U'\t', U'\n', U'\r', U' ', U'<',
                             U'&', U'>', U'"', 0x01, 0x1F, 0x7F, 0x85, 0x9F, 0xA0, 0xE9, 0xFFFD, 0xFFFE, 0xFFFF,
                             0x1F600, 0x10FFFF};
    std::mt19937 rng(47);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        for (int i = length(rng); i > 0; --i) orlith_core::utf8::encode(pool[pick(rng)], text);
        const auto el = parse("<t>" + esc_xstring(text) + "</t>");
        ASSERT_TRUE(el) << text;
        ASSERT_EQ(decode_xstring(el->text), text);
    }
}
