/*
 * Checks how a format code becomes sections of tokens. Codes go through parse_sections, which
 * splits them at semicolons and gives each section its tokens, kind, colour, condition and number
 * layout; the tests compare these with tokens built by hand. Token equality is what those
 * comparisons rest on, and the last test pins it down together with the joining of neighbouring
 * literals.
 */
#include <gtest/gtest.h>

#include "orlith_numfmt/parse.h"
#include "tok_print.h"

using namespace orlith_numfmt;
using namespace orlith_numfmt::parse;

namespace {

// Reports a wrong section count without stopping, as ASSERT_EQ cannot be used in a function that
// returns a value. An empty result gives a default Section, so the index never reads past the end.
Section only_section(std::string_view code) {
    auto sections = parse_sections(code);
    EXPECT_EQ(sections.size(), 1u) << code;
    return sections.empty() ? Section{} : sections[0];
}

Tok date(DatePart::Unit unit, std::uint8_t count = 0) { return Tok::date_part({unit, count}); }

}  // namespace

TEST(ParseSections, SplitsAtUnquotedSemicolonsIntoAtMostFour) {
    EXPECT_EQ(parse_sections("0;0;0;0;0").size(), 4u);
    EXPECT_EQ(parse_sections("").size(), 1u);
    // A trailing semicolon opens an empty second section.
    EXPECT_EQ(parse_sections("0;").size(), 2u);

    auto quoted = parse_sections("\"a;b\";0");
    ASSERT_EQ(quoted.size(), 2u);
    EXPECT_EQ(quoted[0].kind, SectionKind::Number);
    EXPECT_EQ(quoted[0].toks, std::vector<Tok>{Tok::lit("a;b")});

    EXPECT_EQ(parse_sections("0\\;0").size(), 1u);    // escaped
    EXPECT_EQ(parse_sections("[<;0]0;0").size(), 2u);  // inside a bracket
    EXPECT_EQ(parse_sections("0[;0").size(), 2u);      // a bracket never closed is ordinary
}

TEST(Tokenize, ConditionsAndColoursInAnyOrder) {
    EXPECT_EQ(only_section("[>=100][Red]0"), only_section("[Red][>=100]0"));
    // The last of several colours wins, and names match in any case with blanks trimmed.
    EXPECT_EQ(only_section("[Red][Blue]0").color, FmtColor{FmtColor::Blue});
    EXPECT_EQ(only_section("[RED]0").color, FmtColor{FmtColor::Red});
    EXPECT_EQ(only_section("[ red ]0").color, FmtColor{FmtColor::Red});

    EXPECT_FALSE(only_section("[>1,000]0").cond.has_value());
    EXPECT_EQ(only_section("[<=-5.5]0").cond, (Condition{CmpOp::Le, -5.5}));
    EXPECT_EQ(only_section("[<>+2e1]0").cond, (Condition{CmpOp::Ne, 20}));
    // A word, a number past the double range (1e999) or an exponent without digits gives no
    // condition, yet the section still parses.
    EXPECT_FALSE(only_section("[=inf]0").cond.has_value());
    EXPECT_FALSE(only_section("[>1e999]0").cond.has_value());
    EXPECT_FALSE(only_section("[>1e]0").cond.has_value());

    EXPECT_EQ(only_section("[color 5]0").color, FmtColor::indexed(5));
    EXPECT_EQ(only_section("[Color+56]0").color, FmtColor::indexed(56));
    // Indexes run from 1 to 56; 300 would pass as 44 if it were cut to eight bits before the range
    // check.
    EXPECT_FALSE(only_section("[Color57]0").color.has_value());
    EXPECT_FALSE(only_section("[color0]0").color.has_value());
    EXPECT_FALSE(only_section("[color300]0").color.has_value());
}

TEST(Tokenize, CurrencyBracketsAndSymbols) {
    Section euro = only_section("[$€-407]#,##0.00");
    EXPECT_TRUE(euro.currency);
    ASSERT_FALSE(euro.toks.empty());
    EXPECT_EQ(euro.toks[0], Tok::lit("€"));

    // With no symbol between $ and the hyphen, the bracket leaves neither a token nor a currency
    // mark.
    Section locale_only = only_section("[$-409]0");
    EXPECT_FALSE(locale_only.currency);
    EXPECT_EQ(locale_only.toks, std::vector<Tok>{Tok::digit('0')});

    EXPECT_TRUE(only_section("\\£0").currency);
    EXPECT_TRUE(only_section("\"US$\"0").currency);
    EXPECT_TRUE(only_section("0 ₹").currency);
    EXPECT_FALSE(only_section("0 \"x\"").currency);
}

TEST(Tokenize, MalformedPiecesDegradeToLiteralText) {
    // An unclosed bracket stays as text, while a closed one with unknown content disappears.
    EXPECT_EQ(only_section("0[").toks, (std::vector<Tok>{Tok::digit('0'), Tok::lit("[")}));
    EXPECT_EQ(only_section("0[Bogus]").toks, std::vector<Tok>{Tok::digit('0')});
    EXPECT_EQ(only_section("0\"abc").toks, (std::vector<Tok>{Tok::digit('0'), Tok::lit("abc")}));
    // A trailing *, _ or backslash has no character to act on and yields no token.
    EXPECT_EQ(only_section("0*").toks, std::vector<Tok>{Tok::digit('0')});
    EXPECT_EQ(only_section("0_").toks, std::vector<Tok>{Tok::digit('0')});
    EXPECT_EQ(only_section("0\\").toks, std::vector<Tok>{Tok::digit('0')});
    EXPECT_EQ(only_section("_)0").toks, (std::vector<Tok>{Tok::lit(" "), Tok::digit('0')}));
    // The fill character is a whole code point, not the first of the three UTF-8 bytes of €.
    EXPECT_EQ(only_section("*€0").toks, (std::vector<Tok>{Tok::fill(U'€'), Tok::digit('0')}));
}

TEST(Analyze, GroupingScalingAndLiteralCommas) {
    // The comma between placeholders groups, and the one after the last placeholder scales by a
    // thousand.
    Section grouped = only_section("#,##0,");
    EXPECT_TRUE(grouped.grouping);
    EXPECT_EQ(grouped.scale, 1);
    EXPECT_EQ(only_section("0.0,,").scale, 2);
    Section leading = only_section(",0");
    EXPECT_EQ(leading.toks, (std::vector<Tok>{Tok::lit(","), Tok::digit('0')}));
    EXPECT_FALSE(leading.grouping);
    // A comma inside a scientific mantissa shows nothing and does not scale.
    Section sci = only_section("0.00,E+00");
    EXPECT_EQ(sci.scale, 0);
    // 0, point, 0, 0, E+, 0, 0 make seven; the comma leaves no token.
    EXPECT_EQ(sci.toks.size(), 7u);
}

TEST(Analyze, ExponentsFractionsAndPoints) {
    Section sci = only_section("0.00E+00");
    EXPECT_TRUE(sci.exponent);
    // Index 4 follows 0, point, 0, 0; the flags stand for a capital E and a plus sign.
    EXPECT_EQ(sci.toks[4], Tok::exp(true, true));

    Section no_digit = only_section("E+00");
    EXPECT_FALSE(no_digit.exponent);
    EXPECT_EQ(no_digit.toks, (std::vector<Tok>{Tok::lit("E+"), Tok::digit('0'), Tok::digit('0')}));

    EXPECT_TRUE(only_section("# ?/?").fraction);
    Section fixed = only_section("# ?\?/100");
    EXPECT_TRUE(fixed.fraction);
    EXPECT_EQ(fixed.toks.back(), Tok::denom("100"));

    // A decimal point before the slash rules out a fraction, so the slash turns literal.
    Section point_first = only_section("0.0/0");
    EXPECT_FALSE(point_first.fraction);
    EXPECT_EQ(point_first.toks[3], Tok::lit("/"));

    Section two_slashes = only_section("0/0/0");
    EXPECT_TRUE(two_slashes.fraction);
    EXPECT_EQ(two_slashes.toks, (std::vector<Tok>{Tok::digit('0'), Tok::of(Tok::Slash), Tok::digit('0'),
                                                  Tok::lit("/"), Tok::digit('0')}));

    // A slash without a digit before it keeps its denominator as text.
    EXPECT_EQ(only_section("x/4").toks, std::vector<Tok>{Tok::lit("x/4")});
    EXPECT_EQ(only_section("0.0.0").toks, (std::vector<Tok>{Tok::digit('0'), Tok::of(Tok::Point), Tok::digit('0'),
                                                            Tok::lit("."), Tok::digit('0')}));
}

TEST(Analyze, DateParts) {
    // Here mm means minutes after hours or before seconds, and a month otherwise; mmm is a month
    // even after hours.
    EXPECT_EQ(only_section("h:mm").toks, (std::vector<Tok>{date(DatePart::Hour, 1), Tok::lit(":"), date(DatePart::Minute, 2)}));
    EXPECT_EQ(only_section("mm:ss").toks[0], date(DatePart::Minute, 2));
    EXPECT_EQ(only_section("yyyy-mm-dd").toks[2], date(DatePart::Month, 2));
    EXPECT_EQ(only_section("hh:mmm").toks[2], date(DatePart::Month, 3));

    EXPECT_EQ(only_section("[h]:mm:ss").toks,
              (std::vector<Tok>{date(DatePart::ElapsedHours, 1), Tok::lit(":"), date(DatePart::Minute, 2), Tok::lit(":"),
                                date(DatePart::Second, 2)}));
    // The point and its zeros fold into one token whose count is the number of digits.
    EXPECT_EQ(only_section("ss.000").toks, (std::vector<Tok>{date(DatePart::Second, 2), date(DatePart::SubSecond, 3)}));
    EXPECT_EQ(only_section("e").toks, std::vector<Tok>{date(DatePart::Year, 4)});
    EXPECT_EQ(only_section("eee").toks, std::vector<Tok>{date(DatePart::Year, 4)});
    // This is not the General keyword; its e is taken as a year, as above.
    EXPECT_EQ(only_section("Genral").kind, SectionKind::Date);

    // Each letter of a/p keeps its own case, while AM/PM in mixed case gives the plain AmPm token.
    Section ap = only_section("h a/P");
    EXPECT_EQ(ap.toks.back().date.am, 'a');
    EXPECT_EQ(ap.toks.back().date.pm, 'P');
    EXPECT_EQ(only_section("h Am/pM").toks.back(), Tok::date_part({DatePart::AmPm}));
    // In a date section, placeholders outside seconds fractions are literal.
    EXPECT_EQ(only_section("d # 0 @").toks, (std::vector<Tok>{date(DatePart::Day, 1), Tok::lit(" # 0 ")}));
}

TEST(Analyze, SectionKindsAndCategories) {
    struct Case {
        std::string_view code;
        SectionKind kind;
        FormatKind category;
    };
    const Case cases[] = {
        {"#,##0.00", SectionKind::Number, FormatKind::Number},
        {"$#,##0", SectionKind::Number, FormatKind::Currency},
        {"_($* #,##0_)", SectionKind::Number, FormatKind::Accounting},
        {"0%", SectionKind::Number, FormatKind::Percentage},
        {"%", SectionKind::Number, FormatKind::Percentage},
        {"# ?/?", SectionKind::Number, FormatKind::Fraction},
        {"0.00E+00", SectionKind::Number, FormatKind::Scientific},
        {"m/d/yyyy", SectionKind::Date, FormatKind::Date},
        {"h:mm", SectionKind::Date, FormatKind::Time},
        {"@", SectionKind::Text, FormatKind::Text},
        {"\"-\"", SectionKind::Number, FormatKind::Custom},
        {"-", SectionKind::Number, FormatKind::Custom},
        {"General", SectionKind::General, FormatKind::General},
    };
    // Kind and category are separate answers: a quoted dash is of kind Number but category Custom,
    // while a bare % is already Percentage.
    for (const Case& c : cases) {
        Section s = only_section(c.code);
        EXPECT_EQ(s.kind, c.kind) << c.code;
        EXPECT_EQ(category(s), c.category) << c.code;
    }
    auto two = parse_sections("[h]:mm;@");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].kind, SectionKind::Text);
}

TEST(Tok, LiteralTextAndEquality) {
    EXPECT_EQ(Tok::exp(false, true).literal_text(), "e+");
    EXPECT_EQ(Tok::exp(true, false).literal_text(), "E-");
    EXPECT_EQ(Tok::denom("16").literal_text(), "16");
    EXPECT_EQ(Tok::fill('x').literal_text(), "");
    // The count of an AmPm token does not matter to equality, but the letters of an AP token do.
    EXPECT_EQ(Tok::date_part({DatePart::AmPm, 3}), Tok::date_part({DatePart::AmPm, 0}));
    EXPECT_NE(Tok::date_part({DatePart::AP, 0, 'a', 'p'}), Tok::date_part({DatePart::AP, 0, 'A', 'p'}));

    std::vector<Tok> toks;
    // Empty text adds no token and neighbouring literals merge, so a run of text has a single form
    // and token lists can be compared directly.
    push_lit(toks, "");
    EXPECT_TRUE(toks.empty());
    push_lit(toks, "a");
    push_lit(toks, "b");
    EXPECT_EQ(toks, std::vector<Tok>{Tok::lit("ab")});
}
