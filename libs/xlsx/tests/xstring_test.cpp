#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/xstring.h"

using namespace orlith_xlsx::xml;

TEST(DecodeXstring, ReplacesEscapesLeftToRight) {
    const struct {
        const char* in;
        const char* want;
    } cases[] = {
        {"_x0041_BC", "ABC"},
        {"_x0041_0", "A0"},
        {"_x00e9__x00E9_", "\u00e9\u00e9"},
        {"_xD800_", "_xD800_"},
        {"_xD83D__xDE00_", "_xD83D__xDE00_"},
        {"_x005F_x0041_", "_x0041_"},
        {"_X0041_", "_X0041_"},
        {"_x041_", "_x041_"},
        {"_x004G_", "_x004G_"},
        {"a_x0041", "a_x0041"},
        {"plain_text", "plain_text"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_xstring(c.in), c.want) << c.in;
}

TEST(RichText, JoinsTextOfTAndRunsOnly) {
    const auto si = parse("<si><r><rPr/><t>a</t></r><rPh><t>x</t></rPh><t>b</t><phoneticPr/><r><t>_x00</t></r><r><t>41_</t></r></si>");
    ASSERT_TRUE(si);
    EXPECT_EQ(rich_text(*si), "abA");
}
