/*
 * Checks what a cell shows for a value under a format code, through format_value and
 * format_number, and what text_function returns. The two paths share the formats but differ at the
 * edges: for empty cells, empty or nested arrays, non-finite numbers and dates out of range,
 * format_value yields something to display, while text_function yields text or a cell error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orlith_numfmt/format_value.h"
#include "orlith_numfmt/text_function.h"

using namespace orlith_numfmt;
using orlith_core::date::DateSystem;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;

namespace {

// Parses the code afresh for each call and uses the 1900 date system throughout.
Formatted show(const Value& v, std::string_view code) {
    return format_value(v, NumberFormat::parse(code), DateSystem::D1900);
}

std::string show_number(double x, std::string_view code) { return show(Value::number(x), code).text; }

}  // namespace

TEST(FormatNumber, SectionChoiceBySignAndCondition) {
    struct Case {
        std::string_view code;
        double x;
        std::string_view text;
    };
    // A section chosen for negatives shows the number without a sign, so -5 under 0;0;0 gives 5,
    // while a lone section adds the minus itself. The minus is dropped when the digits round to
    // zero, as for -0.04 under 0.0. In 0;@ the second section is for text, so -1.5 uses the first
    // one and keeps its sign. When no condition holds, as for 3 under [>5]0, General is used.
    const Case cases[] = {
        {"0;0;0", -5, "5"},
        {"0;0;\"zero\"", 0, "zero"},
        {"0;0;\"zero\"", -0.0, "zero"},
        {"0.0", -0.04, "0.0"},
        {"0.0", -5, "-5.0"},
        {"[>100]0;[<0]0", 50, "50"},
        {"[>100]0;[<0]0;0.00", 50, "50.00"},
        {"[>100]0;[<0]0;0.00", 150, "150"},
        {"[>100]0;[<0]0;0.00", -2, "2"},
        {"0;[<0]0.0", -3, "3.0"},
        {"0;[<0]0.0", 3, "3"},
        {"[>5]0", 3, "3"},
        {"[>5]0", 7.4, "7"},
        {"[<5]\"small\";\"big\"", 9, "big"},
        {"@", 12.5, "12.5"},
        {"0;-0;;@", 0, ""},
        {" 0 ", 5, " 5 "},
        {"General", 123456789012, "1.23457E+11"},
        {"General", 99999999999.5, "1E+11"},
        {"General", -1234567.891, "-1234567.89"},
        {"\"n \"General", -1234567.891, "-n 1234567.89"},  // width 10 leaves room for the sign
        {"0;\"neg \"General", -1234567.891, "neg 1234567.891"},
        {"0;@", -1.5, "-2"},
        {"\"v=\"@;0", 12.5, "v=12.5"},
        {"\"v=\"@;0", -3, "3"},
        {"yyyy-mm-dd", 45000, "2023-03-15"},
        {"[Red]0.00", 2.675, "2.68"},
    };
    for (const Case& c : cases) EXPECT_EQ(show_number(c.x, c.code), c.text) << c.code << " of " << c.x;
}

TEST(FormatNumber, DatesThatCannotShowOverflow) {
    const NumberFormat date = NumberFormat::parse("[Blue]yyyy-mm-dd");
    // One value before the first date and one after the last: 9999-12-31 is day 2958465 in the
    // 1900 system.
    for (double x : {-1.0, 2958466.0}) {
        const FormattedNumber r = date.format_number(x, DateSystem::D1900);
        EXPECT_EQ(r.formatted.text, "########");
        EXPECT_TRUE(r.date_overflow);
        EXPECT_TRUE(r.formatted.numeric);
        // The colour survives the overflow, so the hash marks are still blue.
        EXPECT_EQ(r.formatted.color, parse::FmtColor{parse::FmtColor::Blue});
    }
    // A negative number under a second, date section has no sign due.
    EXPECT_EQ(show_number(-45000, "0;yyyy-mm-dd"), "2023-03-15");
    EXPECT_EQ(show_number(45000, "yyyy-mm-dd"), "2023-03-15");
}

TEST(FormatNumber, ColourFillAndNumericFlag) {
    const Formatted r = show(Value::number(-5), "[Red]* 0.0");
    EXPECT_EQ(r.text, "-5.0");
    // The fill holds its character and its place in the text: 1 is just after the minus sign,
    // where the * stood.
    EXPECT_EQ(r.fill, (render::Fill{U' ', 1}));
    EXPECT_EQ(r.color, parse::FmtColor{parse::FmtColor::Red});
    EXPECT_TRUE(r.numeric);
    EXPECT_EQ(show(Value::number(1), "[>5][Red]0").color, std::nullopt);  // the General fallback
}

TEST(FormatValue, EveryKindOfValue) {
    // An empty cell shows nothing, not 0.00; text_function reads the same value as 0.
    EXPECT_EQ(show(Value(), "0.00"), Formatted{});
    EXPECT_EQ(show(Value::number(std::numeric_limits<double>::infinity()), "0.00").text, "#NUM!");
    EXPECT_EQ(show(Value::number(std::nan("")), "General").text, "#NUM!");
    // A boolean is shown as text, so it takes the fourth section and its colour.
    EXPECT_EQ(show(Value::boolean(true), "0;0;0;[Red]@").text, "TRUE");
    EXPECT_EQ(show(Value::error(CellError::Div0), "0").text, "#DIV/0!");

    const Formatted text = show(Value::from("abc"), "0;0;0;[Green]\"<\"@\">\"*-");
    EXPECT_EQ(text.text, "<abc>");
    EXPECT_EQ(text.color, parse::FmtColor{parse::FmtColor::Green});
    // Place 5 is the end of the five characters of <abc>.
    EXPECT_EQ(text.fill, (render::Fill{U'-', 5}));
    EXPECT_FALSE(text.numeric);
    // With no text section, or with a bare @, the text comes through unchanged.
    EXPECT_EQ(show(Value::from("abc"), "0").text, "abc");
    EXPECT_EQ(show(Value::from("abc"), "0;-0;;@").text, "abc");
    EXPECT_EQ(show(Value::from("abc"), "0;@").text, "abc");

    // The first element is followed through both arrays down to 5. text_function rejects the same
    // nesting with an error.
    const Value nested = Value::from(Array::row({Value::from(Array::row({Value::number(5)})), Value::number(7)}));
    EXPECT_EQ(show(nested, "0.0").text, "5.0");
    EXPECT_EQ(show(Value::from(Array{0, 0, {}}), "0.0"), Formatted{});
}

TEST(FormatValue, MalformedCodesDegradeToLiteralText) {
    // The unclosed quote runs to the end of the code, so abc is literal.
    EXPECT_EQ(show_number(5, "0\"abc"), "5abc");
    // The unknown bracket leaves nothing behind, while the unclosed one shows as itself.
    EXPECT_EQ(show_number(5, "[Bogus]0["), "5[");
    EXPECT_EQ(show_number(5, "\\"), "");  // a lone escape leaves a number section with nothing to show
}

TEST(TextFunction, ValuesFormatsAndErrors) {
    const auto text = [](const Value& v, std::string_view code) {
        return text_function(v, code, DateSystem::D1900);
    };
    using R = orlith_core::value::ErrorOr<std::string>;
    // The spaces are ignored when reading a number, but they stay when the text is not numeric, as
    // in the < abc > case below.
    EXPECT_EQ(text(Value::from(" 12 "), "0.0"), R("12.0"));
    EXPECT_EQ(text(Value::boolean(true), "@"), R("TRUE"));
    EXPECT_EQ(text(Value::boolean(false), "0;0;0;\"[\"@\"]\""), R("[FALSE]"));
    EXPECT_EQ(text(Value::error(CellError::NA), "0"), R(CellError::NA));
    // The empty format wins over the error value.
    EXPECT_EQ(text(Value::error(CellError::NA), ""), R(""));
    EXPECT_EQ(text(Value(), "0.00"), R("0.00"));
    EXPECT_EQ(text(Value::from(" abc "), "\"<\"@\">\""), R("< abc >"));
    EXPECT_EQ(text(Value::from("abc"), "0.00"), R("abc"));
    EXPECT_EQ(text(Value::from("1/2/2024"), "yyyy-mm-dd"), R("2024-01-02"));
    // 0.75 of a day is 18:00. The colour and the fill leave nothing in the returned text.
    EXPECT_EQ(text(Value::number(45000.75), "[Red]yyyy-mm-dd hh:mm*x"), R("2023-03-15 18:00"));
    // The same overflow that shows hash marks in a cell is an error here.
    EXPECT_EQ(text(Value::number(-1), "yyyy-mm-dd"), R(CellError::Value));
    EXPECT_EQ(text(Value::number(std::numeric_limits<double>::infinity()), "0"), R(CellError::Num));
    EXPECT_EQ(text(Value::number(5), std::string(300, '0')), R(CellError::Value));
    // 255 characters is the longest code accepted: 254 zeros followed by the 5.
    EXPECT_EQ(text(Value::number(5), std::string(255, '0')), R(std::string(255, '0').replace(254, 1, "5")));

    EXPECT_EQ(text(Value::from(Array{0, 0, {}}), "0.0"), R("0.0"));
    EXPECT_EQ(text(Value::from(Array::row({Value::number(2), Value::number(3)})), "0.0"), R("2.0"));
    EXPECT_EQ(text(Value::from(Array::row({Value::from(Array::row({Value::number(2)}))})), "0"), R(CellError::Value));
    // The workbook's date system applies to numbers, not to reading text.
    EXPECT_EQ(text_function(Value::number(0), "yyyy-mm-dd", DateSystem::D1904), R("1904-01-01"));
}
