/*
 * Checks how typed cell entries become values, each with the number format code the typing
 * suggests. Most tests go through `parse_input`, which keeps an entry as text when no other
 * reading fits; the rest cover `parse_numeric` and `parse_number_text`, which return nothing
 * instead. The fixture pins the clock, since a date typed without a year takes the current one.
 * Long and deeply nested inputs guard the parser's stack use and running time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/clock.h"
#include "orlith_core/parse.h"

using namespace orlith_core;
using namespace orlith_core::parse;
using date::DateSystem;
using value::CellError;
using value::Value;
using namespace std::chrono;

namespace {

// An empty code means the typing suggests no particular number format.
constexpr std::optional<std::string_view> NO_CODE;

class ParseInput : public ::testing::Test {
protected:
    // With the date held at 15 June 2031, "1/2" reads as 2 January 2031 whenever the tests run.
    date::ScopedClock clock_{sys_days(year(2031) / June / 15)};
};

}  // namespace

TEST_F(ParseInput, ReadsEachKindOfEntry) {
    struct Case {
        std::string_view typed;
        Value value;
        std::optional<std::string_view> code;
    };
    // Some rules show only when cases are compared. Each pair of parentheses flips the sign, so
    // "(5)" is -5 while "(-5)" and "((5))" are 5. Currency outranks percent when choosing the
    // code: "$5%" is 0.05 with the dollar format. Slashed dates put the month first, so
    // "13/1/2024" stays text. Times are fractions of a day: 3 PM is 15/24 = 0.625, and 25:00
    // exceeds one day and gets the `[h]` format. A leading apostrophe is dropped and the rest kept
    // verbatim, blanks included.
    const Case cases[] = {
        {"", Value(), NO_CODE},
        {"'0123", Value::from("0123"), NO_CODE},
        {"'  ", Value::from("  "), NO_CODE},
        {"'", Value::from(""), NO_CODE},
        {"true", Value::boolean(true), NO_CODE},
        {"  False  ", Value::boolean(false), NO_CODE},
        {"#n/a", Value::error(CellError::NA), NO_CODE},
        {" #getting_data ", Value::error(CellError::GettingData), NO_CODE},
        {"42", Value::number(42), NO_CODE},
        {"+5", Value::number(5), NO_CODE},
        {"  5  ", Value::number(5), NO_CODE},
        {".5", Value::number(0.5), NO_CODE},
        {"5.", Value::number(5), NO_CODE},
        {"1e5", Value::number(1e5), "0.00E+00"},
        {"1.5E-3", Value::number(0.0015), "0.00E+00"},
        {"(5)", Value::number(-5), NO_CODE},
        {"(-5)", Value::number(5), NO_CODE},
        {"((5))", Value::number(5), NO_CODE},
        {"(5%)", Value::number(-0.05), "0%"},
        {"5%", Value::number(0.05), "0%"},
        {"5 %", Value::number(0.05), "0%"},
        {"2.5%", Value::number(0.025), "0.00%"},
        {"$1,000", Value::number(1000), "\"$\"#,##0"},
        {"$1,000.50", Value::number(1000.5), "\"$\"#,##0.00"},
        {"-$5", Value::number(-5), "\"$\"#,##0"},
        {"$-5", Value::number(-5), "\"$\"#,##0"},
        {"$ 5", Value::number(5), "\"$\"#,##0"},
        {"($5)", Value::number(-5), "\"$\"#,##0"},
        {"$5%", Value::number(0.05), "\"$\"#,##0"},
        {"1,000", Value::number(1000), "#,##0"},
        {"12,345,678", Value::number(12345678), "#,##0"},
        {"1,000.5", Value::number(1000.5), "#,##0.00"},
        {"1 1/2", Value::number(1.5), "# ?/?"},
        {"-1 1/2", Value::number(-1.5), "# ?/?"},
        {"0 1/2", Value::number(0.5), "# ?/?"},
        {"12:30", Value::number(12.5 / 24), "h:mm"},
        {"12:30:15", Value::number((15 + (30 * 60 + 12 * 3600.0)) / 86400), "h:mm:ss"},
        {"3 PM", Value::number(0.625), "h:mm AM/PM"},
        {"3pm", Value::number(0.625), "h:mm AM/PM"},
        {"12:30:15 PM", Value::number((15 + (30 * 60 + 12 * 3600.0)) / 86400), "h:mm:ss AM/PM"},
        {"12 AM", Value::number(0), "h:mm AM/PM"},
        {"25:00", Value::number(25.0 / 24), "[h]:mm:ss"},
        {"1/2", Value::number(*date::serial_from_ymd(DateSystem::D1900, 2031, 1, 2)), "d-mmm"},
        {"2024/1/5", Value::number(45296), "yyyy-mm-dd"},
        {"5-Jan-2024", Value::number(45296), "d-mmm-yy"},
        {"Jan-5", Value::number(*date::serial_from_ymd(DateSystem::D1900, 2005, 1, 1)), "mmm-yy"},
        {"1/5/2024 10:30", Value::number(45296.4375), "m/d/yyyy h:mm"},
        {"January 5, 2024 3 PM", Value::number(45296.625), "m/d/yyyy h:mm"},
        // Everything below stays text as typed.
        {"1e999", Value::from("1e999"), NO_CODE},
        {"$+5", Value::from("$+5"), NO_CODE},
        {"5$", Value::from("5$"), NO_CODE},
        {"€5", Value::from("€5"), NO_CODE},
        {"1,23", Value::from("1,23"), NO_CODE},
        {"1,0000", Value::from("1,0000"), NO_CODE},
        {",123", Value::from(",123"), NO_CODE},
        {"1,,000", Value::from("1,,000"), NO_CODE},
        {"1,000e3", Value::from("1,000e3"), NO_CODE},
        {"1 1/0", Value::from("1 1/0"), NO_CODE},
        {"1 1 / 2", Value::from("1 1 / 2"), NO_CODE},
        {"13/1/2024", Value::from("13/1/2024"), NO_CODE},
        {"Jan 5", Value::from("Jan 5"), NO_CODE},
        {"=1+2", Value::from("=1+2"), NO_CODE},
        {"   ", Value::from("   "), NO_CODE},
        {" item 17 ", Value::from(" item 17 "), NO_CODE},
        {"(5", Value::from("(5"), NO_CODE},
        {"()", Value::from("()"), NO_CODE},
        {"(abc)", Value::from("(abc)"), NO_CODE},
        {"nan", Value::from("nan"), NO_CODE},
        {"inf", Value::from("inf"), NO_CODE},
        {"-", Value::from("-"), NO_CODE},
        {"$", Value::from("$"), NO_CODE},
        {"%", Value::from("%"), NO_CODE},
    };
    for (const Case& c : cases) {
        Parsed got = parse_input(c.typed, DateSystem::D1900);
        EXPECT_EQ(got.value, c.value) << c.typed << " gave " << got.value.display();
        EXPECT_EQ(got.code, c.code) << c.typed;
    }
}

TEST_F(ParseInput, NegativeZeroBecomesZero) {
    Parsed got = parse_input("-0", DateSystem::D1900);
    ASSERT_TRUE(got.value.is_number());
    // Negative zero compares equal to zero, so only the sign bit can show that it was normalized.
    EXPECT_FALSE(std::signbit(got.value.as_number()));
}

// "nan" alone is text, but as part of a time or fraction it passes as a number, and the result is
// then not finite. Such an entry becomes the `Num` error and keeps the code of the shape it
// matched.
TEST_F(ParseInput, NonFiniteReadingsGiveNumWithTheirCode) {
    struct Case {
        std::string_view typed;
        std::string_view code;
    };
    const Case cases[] = {{"nan:00", "h:mm"}, {"1:nan", "h:mm"}, {"1 nan/2", "# ?/?"}, {"1 1/nan", "# ?/?"}, {"1 inf/1", "# ?/?"},
                          {"1/5/2024 nan:00", "m/d/yyyy h:mm"}};
    for (const Case& c : cases) {
        Parsed got = parse_input(c.typed, DateSystem::D1900);
        EXPECT_EQ(got.value, Value::error(CellError::Num)) << c.typed;
        EXPECT_EQ(got.code, c.code) << c.typed;
    }
}

TEST_F(ParseInput, DeepParenthesesDoNotExhaustTheStack) {
    // The 200,000 pairs are an even number, so the sign flips cancel and the value is 5 again. One
    // nested call per pair could overflow the stack.
    std::string deep = std::string(200'000, '(') + "5" + std::string(200'000, ')');
    EXPECT_EQ(parse_input(deep, DateSystem::D1900).value, Value::number(5));
}

// "5 " is refused here although `parse_input` accepts blanks around a number.
TEST(ParseNumeric, LeavesTrimmingToTheCaller) {
    EXPECT_FALSE(parse_numeric("", DateSystem::D1900));
    EXPECT_FALSE(parse_numeric("5 ", DateSystem::D1900));
    EXPECT_FALSE(parse_numeric("()", DateSystem::D1900));
    // The 1904 system counts from a day 1462 days later, so 45296 becomes 43834.
    EXPECT_EQ(parse_numeric("1/5/2024", DateSystem::D1904)->number, 43834);
}

// Trims for itself, unlike `parse_numeric`, and takes no date system: the date below yields its
// 1900 serial, 45296.
TEST(ParseNumberText, GivesOnlyFiniteNumbers) {
    EXPECT_EQ(parse_number_text("  12  "), 12);
    EXPECT_EQ(parse_number_text("50%"), 0.5);
    EXPECT_EQ(parse_number_text("1/5/2024"), 45296);
    EXPECT_FALSE(parse_number_text("abc"));
    // nan would compare equal to every number in criteria; it must not read as one.
    EXPECT_FALSE(parse_number_text("nan:00"));
    EXPECT_FALSE(parse_number_text("1 inf/1"));
}

// No time is measured; a scan that restarted at every space would take billions of steps and make
// the test visibly hang.
TEST_F(ParseInput, LongTextsWithManySpacesStayLinear) {
    std::string words;
    for (int i = 0; i < 200'000; ++i) words += "1 ";
    EXPECT_TRUE(parse_input(words, DateSystem::D1900).value.is_text());
    // Blanks of several kinds, a tab and a no-break space among them, may separate date, hour and
    // PM. 6 PM is 18/24, hence the .75.
    std::string spaced = "1/5/2024" + std::string(200'000, ' ') + "\t 6 \u00a0 PM";
    EXPECT_EQ(parse_input(spaced, DateSystem::D1900).value, Value::number(45296.75));
}
