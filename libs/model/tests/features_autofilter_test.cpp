/*
 * Covers the JSON form of AutoFilter and of the criteria it holds. A criterion is written as an
 * object with one key, the variant name, whose value is the payload. A filter stores a range and a
 * list of pairs, each joining a column number to a criterion, so the filter tests rely on the
 * criterion form checked first. Reader failures are matched by the start of the message, which
 * leaves the position open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "json_forms.h"
#include "orlith_model/features/autofilter.h"
#include "orlith_model/doc/autofilter.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;
using ::testing::StartsWith;

// Optional parts appear both set and unset: a second condition in one Custom and none in the
// other, an icon with and without an id. The Top10 count is the largest u32, 4294967295, so a
// narrower type on the way would show up.
TEST(FilterCriterionJson, EveryVariantRoundTrips) {
    const FilterCriterion criteria[] = {
        FilterCriterion::Values{{"East", "west"}, false},
        FilterCriterion::Custom{{">", "10"}, FilterCriterion::Condition{"<>", "a*"}, false},
        FilterCriterion::Custom{{"beginsWith", "x"}, std::nullopt, true},
        FilterCriterion::Top10{false, true, 4294967295u},
        FilterCriterion::AboveAverage{false},
        FilterCriterion::FillColor{style::Color::Rgb(0xFF0000)},
        FilterCriterion::FontColor{style::Color::Theme(4, -250)},
        FilterCriterion::Icon{"3Arrows", 2},
        FilterCriterion::Icon{"3Arrows", std::nullopt},
    };
    for (const FilterCriterion& criterion : criteria) {
        const std::string text = text_of(criterion);
        auto back = json::from_text<FilterCriterion>(text);
        ASSERT_TRUE(back) << text << ": " << back.error();
        EXPECT_EQ(*back, criterion) << text;
    }
}

// Leaving out `b` or `id` is allowed when reading, but the writer puts the key back as null, so
// the text can differ after one round trip while the criterion stays the same.
TEST(FilterCriterionJson, MissingOptionalsAreWrittenBackAsNull) {
    auto custom = json::from_text<FilterCriterion>(R"({"Custom": {"a": [">", "10"], "and": true}})");
    ASSERT_TRUE(custom) << custom.error();
    EXPECT_EQ(text_of(*custom), R"({
  "Custom": {
    "a": [
      ">",
      "10"
    ],
    "b": null,
    "and": true
  }
})");
    auto icon = json::from_text<FilterCriterion>(R"({"Icon": {"set": "3Arrows"}})");
    ASSERT_TRUE(icon) << icon.error();
    EXPECT_THAT(text_of(*icon), ::testing::HasSubstr("\"id\": null"));
}

// A payload with several fields may be a list in field order, so `[["a"], true]` means the values
// first and then the blanks flag. AboveAverage holds one boolean and takes it bare, without an
// object around it.
TEST(FilterCriterionJson, ReadsPayloadsAsArraysAndAboveAverageAsABoolean) {
    auto values = json::from_text<FilterCriterion>(R"({"Values": [["a"], true]})");
    ASSERT_TRUE(values) << values.error();
    EXPECT_EQ(*values, FilterCriterion(FilterCriterion::Values{{"a"}, true}));
    auto below = json::from_text<FilterCriterion>(R"({"AboveAverage": false})");
    ASSERT_TRUE(below) << below.error();
    EXPECT_EQ(*below, FilterCriterion(FilterCriterion::AboveAverage{false}));
    // A count of zero is accepted; the reader sets no lower limit beyond the unsigned type.
    auto count = json::from_text<FilterCriterion>(R"({"Top10": {"bottom": true, "percent": false, "count": 0}})");
    ASSERT_TRUE(count) << count.error();
}

TEST(FilterCriterionJson, ReadFailures) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A bare variant name is refused because these variants need a payload, and the wording tells
    // a struct payload from a single value. The counts -1 and 4294967296 lie one step outside each
    // end of the u32 range. A condition is a pair: one item gives a length error, while a third is
    // reported as trailing characters. A second variant key after the first is refused too, since
    // a criterion holds exactly one.
    const Case cases[] = {
        {R"({"Values": {"values": []}})", "missing field `blanks`"},
        {R"("Values")", "invalid type: string \"Values\", expected struct variant"},
        {R"("AboveAverage")", "invalid type: string \"AboveAverage\", expected newtype variant"},
        {R"({"Top10": {"bottom": false, "percent": false, "count": -1}})", "invalid value: integer `-1`, expected u32"},
        {R"({"Top10": {"bottom": false, "percent": false, "count": 4294967296}})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"values": {"values": [], "blanks": true}})",
         "unknown variant `values`, expected one of `Values`, `Custom`, `Top10`, `AboveAverage`, `FillColor`, "
         "`FontColor`, `Icon`"},
        {R"({"Custom": [[">", "1"]]})",
         "invalid length 1, expected struct variant FilterCriterion::Custom with 3 elements"},
        {R"({"Values": [[]]})", "invalid length 1, expected struct variant FilterCriterion::Values with 2 elements"},
        {R"({"Top10": [false, false]})",
         "invalid length 2, expected struct variant FilterCriterion::Top10 with 3 elements"},
        {R"({"Icon": ["3Arrows"]})", "invalid length 1, expected struct variant FilterCriterion::Icon with 2 elements"},
        {R"({"Custom": {"a": [">"], "and": true}})", "invalid length 1, expected a tuple of size 2"},
        {R"({"Custom": {"a": [">", "1", "2"], "and": true}})", "trailing characters"},
        {R"({"Custom": {"a": [">", 1], "and": true}})", "invalid type: integer `1`, expected a string"},
        {R"({"AboveAverage": true, "Icon": {"set": "x"}})", "expected value"},
        {R"({"Values": {"values": [], "blanks": true, "blanks": false}})", "duplicate field `blanks`"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<FilterCriterion>(c.text), StartsWith(c.message)) << c.text;
    }
}

// Reads a compact document and compares the indented output exactly. The pair stays a two-item
// list, with the column number 1 before its criterion, and does not become an object keyed by
// column.
TEST(AutoFilterJson, WritesTheDocumentLayout) {
    const char* example =
        R"({"range": {"start": {"row": 0, "col": 0}, "end": {"row": 19, "col": 2}}, "criteria": [[1, {"Values": {"values": ["East"], "blanks": false}}]]})";
    auto filter = json::from_text<AutoFilter>(example);
    ASSERT_TRUE(filter) << filter.error();
    EXPECT_EQ(text_of(*filter), R"({
  "range": {
    "start": {
      "row": 0,
      "col": 0
    },
    "end": {
      "row": 19,
      "col": 2
    }
  },
  "criteria": [
    [
      1,
      {
        "Values": {
          "values": [
            "East"
          ],
          "blanks": false
        }
      }
    ]
  ]
})");
}

// Column 2 appears twice, with column 0 between. The pairs must come back in that order, neither
// sorted nor merged, which a map keyed by column could not do. The accented letter checks that
// text outside ASCII survives.
TEST(AutoFilterJson, KeepsPairsOfOneColumnInOrder) {
    AutoFilter filter;
    filter.range = {{0, 0}, {9, 3}};
    filter.criteria = {{2, FilterCriterion(FilterCriterion::AboveAverage{true})},
                       {0, FilterCriterion(FilterCriterion::Top10{true, false, 0})},
                       {2, FilterCriterion(FilterCriterion::Values{{"a", "É"}, true})}};
    auto back = json::from_text<AutoFilter>(text_of(filter));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, filter);
    // A default filter, with no criteria, must be readable as well.
    auto empty = json::from_text<AutoFilter>(text_of(AutoFilter{}));
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_EQ(*empty, AutoFilter{});
}

TEST(AutoFilterJson, ReadFailures) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Both fields are required, so leaving out `criteria` is an error and does not mean an empty
    // list. The range may be given as nested lists, which lets the later cases reach the pair
    // itself, where a negative column or a missing criterion is refused.
    const Case cases[] = {
        {R"({"range": {"start": {"row": 0, "col": 0}, "end": {"row": 1, "col": 1}}})", "missing field `criteria`"},
        {R"({"criteria": []})", "missing field `range`"},
        {R"([{"start": [0, 0], "end": [1, 1]}])", "invalid length 1, expected struct AutoFilter with 2 elements"},
        {R"({"range": [[0, 0], [1, 1]], "criteria": [[-1, {"AboveAverage": true}]]})",
         "invalid value: integer `-1`, expected u32"},
        {R"({"range": [[0, 0], [1, 1]], "criteria": [[0]]})", "invalid length 1, expected a tuple of size 2"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<AutoFilter>(c.text), StartsWith(c.message)) << c.text;
    }
}

}  // namespace
