/*
 * Checks what NumberFormat::parse makes of a code: whether it falls back to General, which section
 * serves text and how many serve numbers, the kind reported for it, and that copies share one
 * parsed result. The first two tests read inner() directly, as the rendering code does.
 */
#include <gtest/gtest.h>

#include "orlith_numfmt/number_format.h"

using namespace orlith_numfmt;

TEST(NumberFormatParse, GeneralSpellingsAndOverlongCodes) {
    for (std::string_view code : {"", "General", "GENERAL", "  general\t", "checkbox", " \u00A0 "}) {
        EXPECT_TRUE(NumberFormat::parse(code).inner().general) << code;
    }
    EXPECT_FALSE(NumberFormat::parse("Checkbox").inner().general);
    EXPECT_EQ(NumberFormat::parse("Checkbox").kind(), FormatKind::Date);  // h and e are date parts

    // Too long to parse, so it acts as General, yet code() must still return the original text.
    const std::string long_code(300, '0');
    const NumberFormat overlong = NumberFormat::parse(long_code);
    EXPECT_TRUE(overlong.inner().general);
    EXPECT_EQ(overlong.code(), long_code);
    // 255 two-byte characters are 510 bytes but short enough.
    std::string wide;
    for (int i = 0; i < 255; ++i) wide += "é";
    EXPECT_FALSE(NumberFormat::parse(wide).inner().general);
    EXPECT_TRUE(NumberFormat::parse(wide + "é").inner().general);
}

TEST(NumberFormatParse, TextAndNumericSections) {
    struct Case {
        std::string_view code;
        std::optional<std::size_t> text_section;
        std::size_t numeric;
    };
    // An @ makes a text section only in the last place: 0;@ has one, while in @;0 both sections
    // count as numeric. A fourth section is for text even without an @, so 0;0;0;0 has three
    // numeric sections.
    const Case cases[] = {
        {"0", std::nullopt, 1},  {"0;@", 1, 1},         {"@", 0, 0},
        {"0;0;0", std::nullopt, 3}, {"0;-0;;@", 3, 3}, {"0;0;0;0", 3, 3},
        {"@;0", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        const NumberFormat format = NumberFormat::parse(c.code);
        const Inner& in = format.inner();
        EXPECT_EQ(in.text_section, c.text_section) << c.code;
        EXPECT_EQ(in.numeric_sections, c.numeric) << c.code;
    }
    // The outer spaces are part of the code and are shown, so parsing must not trim them.
    EXPECT_EQ(NumberFormat::parse(" 0 ").code(), " 0 ");
}

TEST(NumberFormatKind, CategoriesOfCommonCodes) {
    struct Case {
        std::string_view code;
        FormatKind kind;
    };
    // Small differences decide the kind: a dollar sign alone gives Currency, while the same symbol
    // with _ padding and a * fill gives Accounting. Five zeros are Special, but a single 0 between
    // spaces is a Number. A code with only literal text is Custom.
    const Case cases[] = {
        {"General", FormatKind::General},      {"000-00-0000", FormatKind::Special},
        {"00000", FormatKind::Special},        {"[<=9999999]###-####;(###) ###-####", FormatKind::Special},
        {"@", FormatKind::Text},               {"#,##0.00", FormatKind::Number},
        {"$#,##0", FormatKind::Currency},      {"_($* #,##0_)", FormatKind::Accounting},
        {"0%", FormatKind::Percentage},        {"# ?/?", FormatKind::Fraction},
        {"0.00E+00", FormatKind::Scientific},  {"m/d/yyyy", FormatKind::Date},
        {"h:mm", FormatKind::Time},            {"\"-\"", FormatKind::Custom},
        {" 0 ", FormatKind::Number},           {"[$€-407]#,##0.00", FormatKind::Currency},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::parse(c.code).kind(), c.kind) << c.code;
    EXPECT_EQ(name(FormatKind::Accounting), "Accounting");
}

TEST(NumberFormat, CopiesShareOneParsedCode) {
    const NumberFormat a = NumberFormat::parse("0.00");
    const NumberFormat b = a;
    EXPECT_TRUE(a.ptr_eq(b));
    // Parsing the same text twice gives two separate results, so ptr_eq tests identity and not
    // equal codes.
    EXPECT_FALSE(a.ptr_eq(NumberFormat::parse("0.00")));
}
