/*
 * Checks how a run of source cells becomes a fill pattern, along with the number-splitting,
 * month-adding and word-splitting helpers beside it. Short texts are turned into a lane, detect
 * chooses a pattern from the lane, the custom lists, the date system and the format code, and the
 * pattern is printed as one line to compare with a table entry. The helpers are called directly
 * with plain values. Nothing is shared between cases, so table rows can be added or reordered
 * freely.
 */
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fill_fixture.h"
#include "orlith_engine/cmd/fill/pattern.h"

namespace {

using orlith_core::date::DateSystem;
using orlith_engine::fill::CustomLists;
using orlith_engine::fill::LaneCell;
using orlith_engine::fill::Pattern;
using orlith_engine::testing::cell_of;
using orlith_engine::testing::ymd;

// A lane down column A from texts as `cell_of` reads them; "" is an empty position.
std::vector<LaneCell> lane_of(const std::vector<std::string>& texts) {
    std::vector<LaneCell> lane;
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
        // An empty text keeps its position but has no cell, so a gap still counts towards the
        // lane's length. A lone apostrophe is different: cell_of strips it and makes a cell that
        // holds an empty text.
        lane.push_back(LaneCell{{i, 0}, texts[i].empty() ? std::nullopt : std::optional(cell_of(texts[i]))});
    }
    return lane;
}

// std::visit needs a call operator for each alternative, so a new kind of pattern does not compile
// here until it has a printed form.
std::string text_of(const Pattern& p) {
    struct Print {
        std::string operator()(const Pattern::Repeat&) const { return "Repeat"; }
        // The ends are those of the fitted line and need not equal a cell: 1, 2, 4 prints 0.83 to
        // 3.83.
        std::string operator()(const Pattern::Linear& l) const {
            return "Linear " + num(l.first) + ".." + num(l.last) + " step " + num(l.step);
        }
        // The brackets make blanks at the edges visible, as in "[Item ]", and show an empty suffix
        // as "[]".
        std::string operator()(const Pattern::TextNumber& t) const {
            return "TextNumber [" + t.prefix + "]" + std::to_string(t.first) + ".." + std::to_string(t.last) + "[" +
                   t.suffix + "] step " + std::to_string(t.step) + " width " + std::to_string(t.width);
        }
        // The first item and the size are enough to tell the lists apart, such as Jan/12 from
        // January/12. The first and last values are indices from zero, and front() requires a list
        // with at least one item.
        std::string operator()(const Pattern::List& l) const {
            return "List " + l.items.front() + "/" + std::to_string(l.items.size()) + " " + std::to_string(l.first) +
                   ".." + std::to_string(l.last) + " step " + std::to_string(l.step) + (l.upper ? " upper" : "") +
                   (l.lower ? " lower" : "");
        }
        std::string operator()(const Pattern::Months& m) const {
            return "Months " + num(m.first) + ".." + num(m.last) + " by " + std::to_string(m.months);
        }
        // Shortest round-trip digits, so a step is shown as the exact float it is.
        static std::string num(double x) {
            // to_chars writes no terminating zero, so the string is built from the start and end
            // pointers. The shortest form of a double fits well within 32 characters.
            char buf[32];
            return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
        }
    };
    return std::visit(Print{}, static_cast<const Pattern::variant&>(p));
}

std::string serial(int y, int m, int d) { return std::to_string(static_cast<int>(ymd(y, m, d))); }

// The format code decides as much as the numbers do: a lone 7 repeats under General but steps by a
// day under a date format, and a lone time steps by 1/24, one hour.
TEST(FillDetect, NumbersFollowTheirFormat) {
    struct Case {
        std::vector<std::string> lane;
        std::string code;
        std::string expected;
    };
    const std::string jan15 = serial(2024, 1, 15);
    const std::string mar15 = serial(2024, 3, 15);
    // Two dates on the same day of the month give a month step; January 31 and February 29 differ
    // in day, so they fall back to a line of 29 days. Other numbers get a least-squares line: for
    // 1, 2, 4 the mean is 7/3 and the slope (4 - 1) / 2 = 1.5, so the line starts at 7/3 - 1.5 =
    // 0.83 and ends at 3.83.
    const Case cases[] = {
        {{"5"}, "General", "Repeat"},
        {{"0.5"}, "h:mm", "Linear 0.5..0.5 step 0.041666666666666664"},
        {{"7"}, "m/d/yyyy", "Linear 7..7 step 1"},
        {{"7"}, "mmmm", "Linear 7..7 step 1"},
        {{"7"}, "yyyy", "Linear 7..7 step 1"},
        // Quoted literal text counts: "days" holds d and y.
        {{"7"}, "0 \"days\"", "Linear 7..7 step 1"},
        // The letter search is case-sensitive: no date, so the line fit.
        {{jan15, mar15}, "DD/MM/YYYY", "Linear " + jan15 + ".." + mar15 + " step 60"},
        {{jan15, mar15}, "m/d/yyyy", "Months " + jan15 + ".." + mar15 + " by 2"},
        {{jan15, serial(2025, 1, 15)}, "m/d/yyyy", "Months " + jan15 + ".." + serial(2025, 1, 15) + " by 12"},
        {{mar15, jan15}, "m/d/yyyy", "Months " + mar15 + ".." + jan15 + " by -2"},
        {{serial(2024, 1, 31), serial(2024, 2, 29)}, "m/d/yyyy",
         "Linear " + serial(2024, 1, 31) + ".." + serial(2024, 2, 29) + " step 29"},
        // Only the first two dates decide; the third is the last value.
        {{jan15, mar15, serial(2024, 4, 2)}, "d-mmm", "Months " + jan15 + ".." + serial(2024, 4, 2) + " by 2"},
        // Minutes are not months.
        {{jan15, mar15}, "h:mm", "Linear " + jan15 + ".." + mar15 + " step 60"},
        {{"5", "5"}, "General", "Linear 5..5 step 0"},
        {{"1", "2", "4"}, "General", "Linear 0.8333333333333335..3.8333333333333335 step 1.5"},
        {{"1", "3"}, "General", "Linear 1..3 step 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_of(Pattern::detect(lane_of(c.lane), {}, DateSystem::D1900, c.code)), c.expected)
            << c.lane.front() << " in " << c.code;
    }
}

// A list match wins over a trailing number: Q1 is found in a list, while "Qtr 1" is in none and is
// split into text and number. All texts must fit one list or share one prefix, otherwise the lane
// repeats.
TEST(FillDetect, TextsFromListsOrNumbers) {
    struct Case {
        std::vector<std::string> lane;
        std::string expected;
    };
    // Wed is index 3 and Mon index 1, hence the step of -2. May alone takes the short month list,
    // but with June only the long list holds both. The number made of nines is beyond a signed
    // 64-bit integer, so it cannot be counted up.
    const Case cases[] = {
        {{"mon"}, "List Sun/7 1..1 step 1 lower"},
        {{"MON"}, "List Sun/7 1..1 step 1 upper"},
        {{"Mon"}, "List Sun/7 1..1 step 1"},
        {{"Wed", "Mon"}, "List Sun/7 3..1 step -2"},
        {{"Mon", "Mon"}, "List Sun/7 1..1 step 0"},
        {{"Mon", "Tuesday"}, "Repeat"},
        {{"May"}, "List Jan/12 4..4 step 1"},
        {{"May", "June"}, "List January/12 4..5 step 1"},
        {{"Q1"}, "List Q1/4 0..0 step 1 upper"},
        {{"Qtr 1"}, "TextNumber [Qtr ]1..1[] step 1 width 1"},
        {{"Quarter 1"}, "TextNumber [Quarter ]1..1[] step 1 width 1"},
        {{"Item 1", "Item 3"}, "TextNumber [Item ]1..3[] step 2 width 1"},
        {{"Item 1", "item 2"}, "Repeat"},
        {{"Item 007"}, "TextNumber [Item ]7..7[] step 1 width 3"},
        {{"x99999999999999999999"}, "Repeat"},
        {{"'"}, "Repeat"},
        {{"plain"}, "Repeat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_of(Pattern::detect(lane_of(c.lane), {}, DateSystem::D1900, "General")), c.expected)
            << c.lane.front();
    }
}

TEST(FillDetect, UpperNeedsCapitalsAndMoreThanOneAsciiLetter) {
    // The second list's last item is one character of two bytes, and it is also how the first item
    // begins; the expected index 1 shows that whole texts are matched, not beginnings.
    const CustomLists lists = {{"A", "B"}, {"\xc3\x89t\xc3\xa9", "\xc3\x89"}};
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"A", "List A/2 0..0 step 1"},
        {"a", "List A/2 0..0 step 1 lower"},
        {"\xc3\x89", "List \xc3\x89t\xc3\xa9/2 1..1 step 1 upper"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_of(Pattern::detect(lane_of({c.text}), lists, DateSystem::D1900, "General")), c.expected)
            << c.text;
    }
}

TEST(FillDetect, CustomListsComeFirst) {
    const CustomLists lists = {{"Fri", "Mon", "Tuesday"}};
    EXPECT_EQ(text_of(Pattern::detect(lane_of({"Mon"}), lists, DateSystem::D1900, "General")),
              "List Fri/3 1..1 step 1");
    // Without the custom list this pair repeats, because no built-in list holds both spellings.
    EXPECT_EQ(text_of(Pattern::detect(lane_of({"Mon", "Tuesday"}), lists, DateSystem::D1900, "General")),
              "List Fri/3 1..2 step 1");
    EXPECT_EQ(text_of(Pattern::detect(lane_of({"'"}), {{""}}, DateSystem::D1900, "General")),
              "List /1 0..0 step 1 lower");
}

TEST(FillDetect, AnythingButAllNumbersOrAllTextsRepeats) {
    std::vector<LaneCell> with_bool = lane_of({"1", "2"});
    // The boolean is set on the finished cell because cell_of can only make formulas, numbers and
    // texts.
    with_bool[1].cell->value = orlith_core::value::Value::boolean(true);
    const std::vector<std::vector<LaneCell>> lanes = {
        lane_of({"1", "=B1"}), lane_of({"1", "", "3"}), with_bool, lane_of({"1", "Mon"}), {},
    };
    // The date format would give even a single number a step, so Repeat here comes from the mix,
    // the gap or the empty lane. The message prints the size because the last lane has no front
    // element.
    for (const auto& lane : lanes) {
        EXPECT_EQ(text_of(Pattern::detect(lane, {}, DateSystem::D1900, "m/d/yyyy")), "Repeat") << lane.size();
    }
}

TEST(FillSplitNum, SplitsAroundTheLastDigitRun) {
    struct Case {
        std::string text;
        std::optional<orlith_engine::fill::SplitNum> expected;
    };
    // The parts are prefix, number, suffix and width. Width counts the digits only when they start
    // with a zero: 007 has width 3, but 10 and 2024 have width 1. A minus sign stays in the
    // prefix, so "Item -5" yields 5.
    const Case cases[] = {
        {"Item 7", {{"Item ", 7, "", 1}}},
        {"1st", {{"", 1, "st", 1}}},
        {"Q3 2024", {{"Q3 ", 2024, "", 1}}},
        {"12abc34x", {{"12abc", 34, "x", 1}}},
        {"Item -5", {{"Item -", 5, "", 1}}},
        {"007", {{"", 7, "", 3}}},
        {"0", {{"", 0, "", 1}}},
        {"10", {{"", 10, "", 1}}},
        {"x9223372036854775807", {{"x", INT64_MAX, "", 1}}},
        {"x9223372036854775808", std::nullopt},
        {"\xd9\xa3 Arabic three", std::nullopt},
        {"none", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(orlith_engine::fill::split_num(c.text), c.expected) << c.text;
}

TEST(FillAddMonths, ClampsToTheMonthEnd) {
    struct Case {
        double from;
        std::int64_t months;
        std::optional<double> expected;
    };
    // January 31 plus 13 months lands in February 2025 and is cut to day 28. A result outside the
    // date range, a negative serial or a month count too large to add gives no value.
    const Case cases[] = {
        {ymd(2024, 1, 31), 1, ymd(2024, 2, 29)},
        {ymd(2024, 1, 31), 13, ymd(2025, 2, 28)},
        {ymd(2023, 3, 31), -1, ymd(2023, 2, 28)},
        {ymd(2024, 1, 15) + 0.75, 1, ymd(2024, 2, 15)},  // the time of day is dropped
        {ymd(2024, 1, 15), -12 * 200, std::nullopt},     // before 1900
        {ymd(9999, 12, 1), 1, std::nullopt},
        {-1, 1, std::nullopt},
        {ymd(2024, 1, 15), INT64_MAX, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orlith_engine::fill::add_months_clamped(DateSystem::D1900, c.months, c.from), c.expected)
            << c.from << " + " << c.months;
    }
}

TEST(FillTokens, SplitsAtCharactersThatAreNotPartOfWords) {
    using V = std::vector<std::string>;
    EXPECT_EQ(orlith_engine::fill::tokens("don't stop-now 2x"), (V{"don't", "stop", "now", "2x"}));
    // Words are judged by character, not by byte: two-byte letters and digits stay whole, and a
    // run of separators yields no empty word.
    EXPECT_EQ(orlith_engine::fill::tokens("  \xc3\xa9t\xc3\xa9,\xd9\xa3\xe2\x80\x94x  "),
              (V{"\xc3\xa9t\xc3\xa9", "\xd9\xa3", "x"}));
    EXPECT_EQ(orlith_engine::fill::tokens(""), V{});
}

}  // namespace
