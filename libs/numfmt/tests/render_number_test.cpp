/*
 * Checks how one section lays out a value as decimal, scientific or fraction text, and how General
 * and text sections place theirs. The number layout works on the magnitude and leaves the minus
 * sign to the caller, who learns from all_zero whether one is due. A fill position is a byte
 * offset into the text, so putting a sign in front has to shift it.
 */
#include <gtest/gtest.h>

#include "orlith_numfmt/render.h"

using namespace orlith_numfmt;
using namespace orlith_numfmt::render;

namespace {

Out rendered(std::string_view code, double x) { return render_number(parse::parse_sections(code).at(0), x); }

struct Case {
    std::string_view code;
    double x;
    std::string text;
};

void expect_texts(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(rendered(c.code, c.x).text, c.text) << c.code << " of " << c.x;
}

}  // namespace

TEST(RenderNumber, DecimalLayout) {
    // Rounding follows the decimal digits: the double nearest 1.005 lies just below it and still
    // shows 1.01. Digits beyond the placeholders go in at the first one, so 123456 under 00-00
    // gives 1234-56. A percent sign multiplies by 100 each time it appears, so 0.5 under 0%% is
    // 5000.
    expect_texts({
        {"0.00", 2.675, "2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.004, "0.00"},
        {"0.00", 0.006, "0.01"},
        {"0.00", -3.5, "3.50"},  // the caller adds the sign
        {"0.00", 9.999999999999998, "10.00"},
        {"#.##", 0, "."},
        {"#.00", 0.5, ".50"},
        {".00", 12.5, "12.50"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 5, "5"},
        {"0,000", 5, "0,005"},
        {"?,??0", 5, "    5"},
        {"00-00", 123456, "1234-56"},
        {"0", 0.4, "0"},
        {"0.0#", 1.5, "1.5"},
        {"0.0?", 1.5, "1.5 "},
        {"#,##0,", 1234567, "1,235"},
        {"0.0,,", 1234567, "1.2"},
        {"0%", 0.5, "50%"},
        {"0%%", 0.5, "5000%%"},
        {"$#,##0.00_);($#,##0.00)", 1234.5, "$1,234.50 "},
        {"\"x\"0\"y\"", 7, "x7y"},
        {"0@", 7, "7"},
        {"0", 1e300, "1" + std::string(300, '0')},
    });
}

TEST(RenderNumber, DecimalLayoutExtremes) {
    // From 103 scaling commas the divisor is infinite and every value shows 0.
    std::string many_commas = "0" + std::string(103, ',');
    // Each comma divides by 1000, so 103 of them make 10^309, past the largest double of about 1.8
    // × 10^308.
    EXPECT_EQ(rendered(many_commas, 1e300).text, "0");
    // Overflowing percent scaling is clamped to the largest double.
    EXPECT_EQ(rendered("0%%%%%", 1e300).text.substr(0, 6), "179769");
}

TEST(RenderNumber, AllZeroMeansNoSignIsDue) {
    EXPECT_TRUE(rendered("0.00", 0.004).all_zero);
    EXPECT_FALSE(rendered("0.00", 0.006).all_zero);
    // The digits shown decide, not the value: 0.2 under # rounds to nothing. A fraction reports
    // false even for 0.
    EXPECT_TRUE(rendered("#", 0.2).all_zero);
    EXPECT_TRUE(rendered("0.00E+00", 0).all_zero);
    EXPECT_FALSE(rendered("# ?/?", 0).all_zero);
}

TEST(RenderNumber, ScientificLayout) {
    // A mantissa that rounds up to 10 moves to the next exponent, so 9.999 becomes 1.00E+01. The
    // three integer placeholders of ##0 keep the exponent a multiple of three: 12345 is 12.3E+3,
    // and 999.96 rounds to 1.0E+3.
    expect_texts({
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E+00", 9.999, "1.00E+01"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.00E-00", 12345, "1.23E04"},
        {"0E+0", 0.5, "5E-1"},
        {"0.00E+#", 5, "5.00E+0"},
        {"0.00e+00", 1e-300, "1.00e-300"},
        {"##0.0E+0", 12345, "12.3E+3"},
        {"##0.0E+0", 0.0012345, "1.2E-3"},
        {"##0.0E+0", 999.96, "1.0E+3"},
        {"##0.0E+0", 0, "000.0E+0"},
        {"0.00E+00%", 0.5, "5.00E-01%"},
        {".0E+0", 12, "1.2E+1"},
    });
}

TEST(RenderNumber, FractionLayout) {
    // A fixed denominator is not reduced: 2.3 under # ?/8 leaves 0.3 × 8 = 2.4, hence 2/8. For
    // 2.99, 7.92 rounds to 8 eighths, which carries into the whole part as 3 and leaves four
    // blanks for the fraction.
    expect_texts({
        {"?/???", 3.14159265, "355/113"},
        {"# ?\?/?\?", 3.14159, "3 14/99"},
        {"# ??\?/???", 0.333, " 332/997"},
        {"?/?", 0, "0/1"},
        {"?/?", 1.5, "3/2"},
        {"#?/?", 1.5, "3/2"},
        {"# ?/8", 2.3, "2 2/8"},
        {"# ?/8", 2.99, "3    "},
        {"?/8", 2.3, "18/8"},
        {"# 0/0", 5, "5 0/1"},
        {"# ?/?", 0.5, " 1/2"},
        {"# #/#", 0.5, "1/2"},
        {"# ?/?", 5, "5    "},
        {"# ?/?", 0, "0    "},
        {"# #/#", 5, "5"},
        {"# ?/?", 0.9999, "1    "},
        {"# ?/??", 0.5, " 1/2 "},
        {"# ?/00", 0.5, " 1/02"},
        {"0 ?/?", 1e20, "100000000000000000000    "},
        {"?/?", 1e20, "18446744073709551615/1"},  // saturates
        {"?/99999999999999999999", 0.5, "500000000/1000000000"},
        {"#,### ?/?", 1234.5, "1,234 1/2"},
    });
}

TEST(RenderNumber, FractionWithoutStructureShowsOnlyLiterals) {
    // analysis leaves a slash only after a digit placeholder, so build the odd cases directly
    parse::Section s = parse::parse_sections("\"a\"?/?").at(0);
    // Without the "a" the numerator comes first; slash_first below loses the numerator too, so no
    // fraction can be laid out.
    s.toks.erase(s.toks.begin());
    s.toks.push_back(parse::Tok::lit("b"));
    EXPECT_EQ(render_number(s, 0.5).text, "1/2b");
    parse::Section slash_first = s;
    slash_first.toks.erase(slash_first.toks.begin());
    EXPECT_EQ(render_number(slash_first, 0.5).text, "b");
}

TEST(RenderNumber, FillPositionIsAByteOffsetThatPrependMoves) {
    Out first = rendered("*x0", 5);
    EXPECT_EQ(first.fill, (Fill{U'x', 0}));
    Out after_text = rendered("\"€\"*-0*y", 5);
    EXPECT_EQ(after_text.text, "€5");
    // € takes three bytes, and the first of the two fills wins; the one-byte sign then moves it to
    // 4.
    EXPECT_EQ(after_text.fill, (Fill{U'-', 3}));
    after_text.prepend("-");
    EXPECT_EQ(after_text.fill, (Fill{U'-', 4}));
    EXPECT_EQ(after_text.text, "-€5");
}

TEST(RenderGeneralAndText, LiteralsAroundThePlaceholder) {
    const parse::Section general = parse::parse_sections("\"n=\"General*.").at(0);
    Out g = render_general(general, 11, 1234.5);
    EXPECT_EQ(g.text, "n=1234.5");
    EXPECT_EQ(g.fill, (Fill{U'.', 8}));
    EXPECT_EQ(render_general(general, 0, 5).text, "n=#");
    EXPECT_EQ(render_general(general, 10, 1e300).text, "n=1E+300");

    EXPECT_EQ(render_text(parse::parse_sections("\"Name: \"@").at(0), "abc").text, "Name: abc");
    // Each @ repeats the value, and a section without one shows its literals only.
    EXPECT_EQ(render_text(parse::parse_sections("@@").at(0), "abc").text, "abcabc");
    EXPECT_EQ(render_text(parse::parse_sections("\"only\"").at(0), "abc").text, "only");
}
