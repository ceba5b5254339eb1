// Conditional-format style rules: which apply, how their styles combine, and the
// rules that read their range's statistics or the clock.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cf_fixture.h"
#include "orlith_core/clock.h"
#include "orlith_core/date.h"

namespace {

using namespace orlith_engine;
using namespace orlith_engine::testing;

using orlith_model::features::CfOperator;
using orlith_model::features::CfRule;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;

// Sets nothing but the solid fill, so a merged style shows which properties came from another
// rule.
Style filled(std::uint32_t rgb) {
    Style s;
    s.fill.pattern = PatternType::Solid;
    s.fill.fg = Color::Rgb(rgb);
    return s;
}

// Insertion order is the reverse of priority order, so the test fails if formats are applied as
// listed. Red has priority 1 and keeps the fill, while bold, which red leaves unset, comes from
// the second rule.
TEST_F(CfFixture, StylesCombineInPriorityOrderAndStopIfTrueEnds) {
    put("A1", Value::number(1));
    Style bold_blue = filled(0x0000FF);
    bold_blue.font.bold = true;
    add("A1", CfRule::NoBlanks{rule_style(bold_blue)}, 2);  // listed first, applied second
    add("A1", CfRule::NoBlanks{rule_style(filled(0xFF0000))}, 1);

    auto both = look("A1");
    ASSERT_TRUE(both && both->style);
    EXPECT_EQ(both->style->fill.fg, Color::Rgb(0xFF0000));
    EXPECT_TRUE(both->style->font.bold);

    // Index 1 is the red rule, which runs first. Stopping there must shut out the bold as well,
    // hence the comparison of whole styles below.
    sheet().cond_formats[1].stop_if_true = true;
    auto first = look("A1");
    ASSERT_TRUE(first && first->style);
    EXPECT_EQ(*first->style, filled(0xFF0000));
}

// Styles merge property by property: the first rule keeps its fill and font name, and gaps such as
// font colour, left border and number format are filled from the second.
TEST_F(CfFixture, LaterRulesFillOnlyWhatIsMissing) {
    put("A1", Value::number(1));
    Style first = filled(0xFF0000);
    first.font.name = "Arial";
    Style second = filled(0x00FF00);
    second.font.color = Color::Rgb(0x123456);
    second.font.size = 20.0f;
    second.borders.left.style = orlith_model::style::BorderStyle::Thin;
    second.num_fmt = orlith_model::style::NumFmt("0.00");
    add("A1", CfRule::NoBlanks{rule_style(first)}, 1);
    add("A1", CfRule::NoBlanks{rule_style(second)}, 2);

    const auto got = look("A1");
    ASSERT_TRUE(got && got->style);
    EXPECT_EQ(got->style->fill.fg, Color::Rgb(0xFF0000));
    EXPECT_EQ(got->style->font.color, Color::Rgb(0x123456));
    EXPECT_EQ(got->style->font.name.view(), "Arial");
    // Font size is the exception: the second rule's 20 is not carried over, though the first rule
    // left the size at its default.
    EXPECT_EQ(got->style->font.size, orlith_model::style::DEFAULT_FONT_SIZE);
    EXPECT_EQ(got->style->borders.left.style, orlith_model::style::BorderStyle::Thin);
    EXPECT_EQ(got->style->num_fmt.code(), "0.00");
}

TEST_F(CfFixture, CellIsComparesInTheTotalOrder) {
    put("A1", Value::number(3));
    put("A2", Value::from("abc"));
    put("A3", Value::error(orlith_core::value::CellError::Div0));
    put("A4", Value::number(7));
    put("A5", Value::number(20));
    struct Case {
        CfOperator op;
        const char* a;
        std::optional<std::string> b;
        const char* at;
        bool expected;
    };
    // Operands are formulas, with or without a leading equals sign. With b absent, 3 lies between
    // empty and 5 but 7 does not. "A4-4" is 7 - 4 = 3, which equals A1. An operand that cannot be
    // parsed becomes #NAME?, and being ordered after numbers it makes 3 compare as less.
    const std::vector<Case> cases = {
        {CfOperator::Greater, "5", {}, "A2", true},   // text orders after numbers
        {CfOperator::Greater, "5", {}, "A1", false},
        {CfOperator::NotEqual, "5", {}, "A3", false},  // an error never matches
        {CfOperator::Between, "10", "1", "A4", true},  // bounds in either order
        {CfOperator::Between, "10", "1", "A5", false},
        {CfOperator::NotBetween, "=10", "=1", "A5", true},
        {CfOperator::Between, "5", {}, "A1", true},    // absent b is an empty value
        {CfOperator::Between, "5", {}, "A4", false},
        {CfOperator::Less, "1+", {}, "A1", true},      // #NAME? orders after numbers
        {CfOperator::Equal, "A4-4", {}, "A1", true},
        {CfOperator::GreaterOrEqual, "7", {}, "A4", true},
        {CfOperator::LessOrEqual, "6", {}, "A4", false},
    };
    for (const Case& c : cases) {
        // A format left from an earlier case could match by itself and hide a wrong result.
        sheet().cond_formats.clear();
        add("A1:A5", CfRule::CellIs{c.op, c.a, c.b, rule_style(filled(1))}, 1);
        EXPECT_EQ(look(c.at).has_value(), c.expected) << c.a << " at " << c.at;
    }
}

// The formula is written for the top-left cell of the range. Seen from A3, "=A1>5" reads as A3>5,
// and 7 matches.
TEST_F(CfFixture, ExpressionShiftsRelativeReferencesFromTheAnchor) {
    put("A1", Value::number(1));
    put("A3", Value::number(7));
    add("A1:A10", CfRule::Expression{"=A1>5", rule_style(filled(1))}, 1);
    EXPECT_FALSE(look("A1"));
    EXPECT_TRUE(look("A3"));

    sheet().cond_formats.clear();
    // The absolute reference stays on A1 from every row, so raising A1 to 9 below turns on A3 and
    // also A2, which is empty.
    add("A1:A10", CfRule::Expression{"=$A$1>5", rule_style(filled(1))}, 1);
    EXPECT_FALSE(look("A3"));
    put("A1", Value::number(9));
    EXPECT_TRUE(look("A3"));
    EXPECT_TRUE(look("A2"));

    sheet().cond_formats.clear();
    add("A1:A10", CfRule::Expression{"=A1>", rule_style(filled(1))}, 1);
    EXPECT_FALSE(look("A1"));  // #NAME? does not convert to TRUE
}

TEST(CfRelative, RewritesAFormulaForAnotherCell) {
    using orlith_engine::cf::relative;
    EXPECT_EQ(relative("=A1>5", 0, 0, 2, 0), "A3>5");
    // The move is one row down and two columns right: A1 becomes C2, $B$1 stays, and B$1 moves in
    // column alone to D$1. Both leading equals signs are dropped.
    EXPECT_EQ(relative("==A1+$B$1+B$1", 0, 0, 1, 2), "C2+$B$1+D$1");
    EXPECT_EQ(relative("=A1>5", 0, 0, 0, 0), "=A1>5");  // the anchor keeps the text as written
    // Text that does not parse comes back untouched, its equals sign included.
    EXPECT_EQ(relative("=A1+", 0, 0, 3, 3), "=A1+");
    EXPECT_EQ(relative("B2", 1, 1, 0, 0), "A1");
    // Moving from B2 to A1 shifts the reference up and left off the sheet, which leaves an error
    // in the text.
    EXPECT_EQ(relative("A1", 1, 1, 0, 0), "#REF!");
}

// Lower-casing is not full case folding: É matches é, but "STRASSE" becomes "strasse", which is
// not found in "straße".
TEST_F(CfFixture, TextRulesCompareInUnicodeLowerCase) {
    put("A1", Value::from("ÉCOLE Straße"));
    put("A2", Value::number(12.5));
    struct Case {
        CfRule rule;
        const char* at;
        bool expected;
    };
    const auto s = rule_style(filled(1));
    const std::vector<Case> cases = {
        {CfRule::ContainsText{"école", s}, "A1", true},
        {CfRule::ContainsText{"STRASSE", s}, "A1", false},
        {CfRule::NotContainsText{"x", s}, "A1", true},
        {CfRule::BeginsWith{"éc", s}, "A1", true},
        {CfRule::EndsWith{"STRASSE", s}, "A1", false},
        {CfRule::EndsWith{"SSE", s}, "A1", false},
        {CfRule::EndsWith{"ßE", s}, "A1", true},
        {CfRule::BeginsWith{"12.", s}, "A2", true},  // numbers by their text
    };
    for (const Case& c : cases) {
        sheet().cond_formats.clear();
        add("A1:A2", c.rule, 1);
        EXPECT_EQ(look(c.at).has_value(), c.expected) << c.rule.index() << " at " << c.at;
    }
}

// Text made of spaces counts as blank like an empty cell, while 0 and an error do not. An empty
// cell also satisfies NoErrors, so these rules apply to cells that hold nothing.
TEST_F(CfFixture, BlanksAndErrors) {
    put("A1", Value::from("   "));
    put("A2", Value::error(orlith_core::value::CellError::NA));
    put("A3", Value::number(0));
    const auto s = rule_style(filled(1));
    struct Case {
        CfRule rule;
        std::vector<bool> expected;  // A1, A2, A3, A4 (empty)
    };
    const std::vector<Case> cases = {
        {CfRule::Blanks{s}, {true, false, false, true}},
        {CfRule::NoBlanks{s}, {false, true, true, false}},
        {CfRule::Errors{s}, {false, true, false, false}},
        {CfRule::NoErrors{s}, {true, false, true, true}},
    };
    for (const Case& c : cases) {
        sheet().cond_formats.clear();
        add("A1:A4", c.rule, 1);
        for (std::uint32_t row = 0; row < 4; ++row) {
            EXPECT_EQ(cache_look(row, 0).has_value(), c.expected[row]) << c.rule.index() << " row " << row;
        }
    }
}

// Values are counted by their lower-cased text, so "Apple" pairs with "apple" and the number 1
// with the text "1". An empty cell is neither duplicate nor unique.
TEST_F(CfFixture, DuplicatesCountLowerCasedText) {
    put("A1", Value::from("Apple"));
    put("A2", Value::from("apple"));
    put("A3", Value::number(1));
    put("A4", Value::from("1"));
    put("A5", Value::from("pear"));
    const auto s = rule_style(filled(1));
    add("A1:A6", CfRule::Duplicate{s}, 1);
    for (const char* at : {"A1", "A2", "A3", "A4"}) EXPECT_TRUE(look(at)) << at;
    EXPECT_FALSE(look("A5"));
    EXPECT_FALSE(look("A6"));  // empty

    sheet().cond_formats.clear();
    add("A1:A6", CfRule::Unique{s}, 1);
    EXPECT_TRUE(look("A5"));
    EXPECT_FALSE(look("A1"));
    EXPECT_FALSE(look("A6"));
}

TEST_F(CfFixture, TopBottomAndAverageReadTheRange) {
    for (int i = 1; i <= 5; ++i) put("A" + std::to_string(i), Value::number(i * 10));  // 10..50
    // Text that looks like a number: it must not enter the statistics, and no rule below may match
    // it.
    put("A6", Value::from("99"));
    const auto s = rule_style(filled(1));
    struct Case {
        CfRule rule;
        std::vector<bool> expected;  // A1..A6
    };
    // The Top10 flags are bottom, then percent. A count of 0 is raised to 1 and 99 is capped at
    // the five numbers; the bottom 40% of 5 is 2. The AboveAverage flags are below, then or-equal,
    // followed by the number of deviations. One deviation puts the limits at about 44.14 and
    // 15.86, leaving 50 above and 10 below.
    const std::vector<Case> cases = {
        {CfRule::Top10{false, true, 10, s}, {false, false, false, false, true, false}},  // 10 % of 5 is 1
        {CfRule::Top10{false, false, 0, s}, {false, false, false, false, true, false}},
        {CfRule::Top10{false, false, 2, s}, {false, false, false, true, true, false}},
        {CfRule::Top10{true, false, 99, s}, {true, true, true, true, true, false}},
        {CfRule::Top10{true, true, 40, s}, {true, true, false, false, false, false}},
        {CfRule::AboveAverage{false, false, 0, s}, {false, false, false, true, true, false}},
        {CfRule::AboveAverage{true, true, 0, s}, {true, true, true, false, false, false}},
        // mean 30, deviation √200 ≈ 14.14
        {CfRule::AboveAverage{false, false, 1, s}, {false, false, false, false, true, false}},
        {CfRule::AboveAverage{true, false, 1, s}, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        sheet().cond_formats.clear();
        add("A1:A6", c.rule, 1);
        for (std::uint32_t row = 0; row < 6; ++row) {
            EXPECT_EQ(cache_look(row, 0).has_value(), c.expected[row]) << c.rule.index() << " row " << row;
        }
    }
}

// A CfCache keeps the statistics from its first look. A2 holds the top value 2, and the same cache
// still reports it after 3 is added in A3. A new cache sees the edit, so one cache must not be
// expected to follow changes to the cells.
TEST_F(CfFixture, StatisticsStayAsFirstGathered) {
    put("A1", Value::number(1));
    put("A2", Value::number(2));
    add("A1:A3", CfRule::Top10{false, false, 1, rule_style(filled(1))}, 1);
    cf::CfCache cache;
    EXPECT_TRUE(cache.look(book, 0, 1, 0));
    put("A3", Value::number(3));
    EXPECT_TRUE(cache.look(book, 0, 1, 0));
    EXPECT_FALSE(cf::CfCache().look(book, 0, 1, 0));
}

// Takes a calendar date that must be valid, since the result is dereferenced unchecked, and
// returns its serial in the 1900 system.
double serial(int y, int m, int d) {
    return *orlith_core::date::serial_from_ymd(orlith_core::date::DateSystem::D1900, y, m, d);
}

TEST_F(CfFixture, TimePeriodsCountFromTheClock) {
    using namespace std::chrono;
    // Must stay alive for the whole test, because the looks below read the pinned time.
    const orlith_core::date::ScopedClock clock(sys_days(year(2026) / December / 12) + hours(15));  // a Saturday
    struct Case {
        const char* period;
        double day;
        bool expected;
    };
    // Weeks run Sunday to Saturday, so this one is 6 to 12 December and the 13th belongs to the
    // next. last7Days includes today, which makes the 6th its first day. A time of day, here 0.75,
    // does not matter. "thisYear" is not a period the rule knows, so it matches nothing even for
    // today.
    const std::vector<Case> cases = {
        {"today", serial(2026, 12, 12) + 0.75, true},
        {"yesterday", serial(2026, 12, 11), true},
        {"tomorrow", serial(2026, 12, 12), false},
        {"last7Days", serial(2026, 12, 6), true},
        {"last7Days", serial(2026, 12, 5), false},
        {"thisWeek", serial(2026, 12, 6), true},  // the Sunday before
        {"thisWeek", serial(2026, 12, 13), false},
        {"lastWeek", serial(2026, 11, 29), true},
        {"nextWeek", serial(2026, 12, 13), true},
        {"lastMonth", serial(2026, 11, 30), true},
        {"nextMonth", serial(2027, 1, 1), true},
        {"thisMonth", serial(2026, 11, 30), false},
        {"thisYear", serial(2026, 12, 12), false},
    };
    for (const Case& c : cases) {
        sheet().cond_formats.clear();
        put("A1", Value::number(c.day));
        add("A1", CfRule::TimePeriod{c.period, rule_style(filled(1))}, 1);
        EXPECT_EQ(look("A1").has_value(), c.expected) << c.period << " " << c.day;
    }

    book.date_system = orlith_core::date::DateSystem::D1904;
    // The 1904 system counts from a day 1462 later than the 1900 one, so the same date has a
    // serial smaller by 1462. The rule must read the cell in the workbook's own system.
    put("A1", Value::number(serial(2026, 12, 12) - 1462));
    sheet().cond_formats.clear();
    add("A1", CfRule::TimePeriod{"today", rule_style(filled(1))}, 1);
    EXPECT_TRUE(look("A1"));
}

TEST_F(CfFixture, NoneWhereNoFormatCovers) {
    put("A1", Value::number(1));
    EXPECT_FALSE(look("A1"));
    add("C3:D4", CfRule::NoBlanks{rule_style(filled(1))}, 1);
    // These cells lie before the range and just past its left, right and bottom edges, so an
    // off-by-one in the coverage test would show.
    for (const char* at : {"A1", "B3", "E4", "C5"}) EXPECT_FALSE(look(at)) << at;
    cf::CfCache cache;
    // Asks for A1 on sheet index 7, where this test has put nothing. The answer is no look, not a
    // failure.
    EXPECT_FALSE(cache.look(book, 7, 0, 0));
}

}  // namespace
