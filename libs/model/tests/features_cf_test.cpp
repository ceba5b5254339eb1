/*
 * Checks the JSON forms of conditional-format thresholds, rules, operators and whole formats, plus
 * the default thresholds picked for an icon set. Values go out as document text or as an in-memory
 * JSON value and come back through the matching reader, and the result must equal the start.
 * Hand-written payloads cover what the writer does not produce: array forms, members left out and
 * malformed input, whose error messages are pinned by their opening words. The helpers at the top
 * supply a style in the form each test needs, because most rule kinds carry one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "json_forms.h"
#include "orlith_core/json/value.h"
#include "orlith_model/doc/cond_format.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;
using ::testing::StartsWith;

// Gives the in-memory form of a value. A failed conversion is recorded but does not stop the test,
// so the caller may go on with a null or partly filled result.
nlohmann::json value_of(const auto& value) {
    nlohmann::json out;
    EXPECT_TRUE(json::to_value(value, out));
    return out;
}

// A style that differs from the default in font and fill, so a reader that dropped the style and
// left a default one would fail the equality checks.
RuleStyle bold_red() {
    style::Style s;
    s.font.bold = true;
    s.fill.pattern = style::PatternType::Solid;
    s.fill.fg = style::Color::Rgb(0xFF0000);
    return RuleStyle{orlith_core::Shared<style::Style>(s)};
}

// A style in its document form, for payloads written by hand.
const std::string STYLE = text_of(style::Style{});

// Splices the default style into a payload. The text before it must end just where the style value
// belongs; the default ending closes the payload and then the object around the variant name.
// Array payloads pass their own ending, such as "]}".
std::string with_style(std::string_view before, std::string_view after = "}}") {
    return std::string(before) + STYLE + std::string(after);
}

// The digit sets how many thresholds come back, spread evenly from 0 and rounded to whole
// percents: 3 gives 100/3 and 200/3, so 33 and 67. A digit above 5 is held at 5, so "9Lives" gets
// steps of 20. Digits below 3, and names that are empty or do not start with an ASCII digit, get
// three. A leading space is not skipped.
TEST(DefaultIconThresholds, CountsIconsByTheLeadingAsciiDigit) {
    struct Case {
        const char* set;
        std::vector<double> percents;
    };
    const Case cases[] = {
        {"", {0, 33, 67}},
        {"3TrafficLights1", {0, 33, 67}},
        {"4Rating", {0, 25, 50, 75}},
        {"5Quarters", {0, 20, 40, 60, 80}},
        {"0Stars", {0, 33, 67}},
        {"2", {0, 33, 67}},
        {"9Lives", {0, 20, 40, 60, 80}},
        {"Arrows", {0, 33, 67}},
        {" 4Rating", {0, 33, 67}},
        {"\xEF\xBC\x94Rating", {0, 33, 67}},  // full-width 4
        {"/", {0, 33, 67}},                   // the code point just below "0"
        {"\xFF", {0, 33, 67}},
    };
    for (const Case& c : cases) {
        // The expected list is built from plain percents, so a threshold of another kind with the
        // same number would not match.
        std::vector<CfValueKind> expected;
        for (double p : c.percents) expected.emplace_back(CfValueKind::Percent{p});
        EXPECT_EQ(default_icon_thresholds(c.set), expected) << c.set;
    }
}

TEST(CfValueKindJson, WritesTagsAndNewtypePayloads) {
    // Kinds without data are a bare string; kinds with data are an object with one member,
    // indented by two spaces. A whole number keeps its ".0", which marks it as floating point.
    EXPECT_EQ(text_of(CfValueKind(CfValueKind::Min{})), R"("Min")");
    EXPECT_EQ(text_of(CfValueKind(CfValueKind::Percent{50})), "{\n  \"Percent\": 50.0\n}");
    EXPECT_EQ(text_of(CfValueKind(CfValueKind::Formula{"=$A$1"})), "{\n  \"Formula\": \"=$A$1\"\n}");

    const CfValueKind thresholds[] = {CfValueKind::Min{},          CfValueKind::Max{},
                                      CfValueKind::Number{-2.5},   CfValueKind::Percent{50},
                                      CfValueKind::Percentile{90}, CfValueKind::Formula{"A1*2"}};
    for (const CfValueKind& threshold : thresholds) {
        EXPECT_EQ(json::from_text<CfValueKind>(text_of(threshold)).value(), threshold) << text_of(threshold);
        const nlohmann::json memory = value_of(threshold);
        // Compared as dumped text because nlohmann::json treats 50 and 50.0 as equal, while their
        // dumps differ. This catches a number stored as an integer in memory but written as
        // floating point.
        EXPECT_EQ(memory.dump(), nlohmann::json::parse(text_of(threshold)).dump());
        EXPECT_EQ(json::from_value<CfValueKind>(memory).value(), threshold) << memory.dump();
    }
}

// The reader takes more than the writer produces: an integer where a floating-point number is
// written, and the object form with null for a kind that has no data.
TEST(CfValueKindJson, ReadsWholeNumbersAndNullPayloadsOfUnits) {
    EXPECT_EQ(json::from_text<CfValueKind>(R"({"Percent": 50})").value(), CfValueKind(CfValueKind::Percent{50}));
    EXPECT_EQ(json::from_text<CfValueKind>(R"({"Min": null})").value(), CfValueKind(CfValueKind::Min{}));
}

// Covers a kind that needs data given as a bare name, a tag in the wrong case, payloads of the
// wrong type, a second member after the variant, and 1e400, which is beyond the largest double of
// about 1.8e308.
TEST(CfValueKindJson, ReadFailures) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"("Percent")", "invalid type: string \"Percent\", expected newtype variant"},
        {R"("Formula")", "invalid type: string \"Formula\", expected newtype variant"},
        {R"("min")",
         "unknown variant `min`, expected one of `Min`, `Max`, `Number`, `Percent`, `Percentile`, `Formula`"},
        {R"({"Number": "5"})", "invalid type: string \"5\", expected f64"},
        {R"({"Formula": 1})", "invalid type: integer `1`, expected a string"},
        {R"({"Max": 1})", "invalid type: integer `1`, expected unit"},
        {R"({"Number": 1, "Max": null})", "expected value"},
        {R"({"Number": 1e400})", "number out of range"},
    };
    for (const Case& c : cases) {
        // Only the start of the message is compared, so anything the reader appends after it does
        // not matter here.
        EXPECT_THAT(read_failure<CfValueKind>(c.text), StartsWith(c.message)) << c.text;
    }
}

// Null would be the writer's form of a non-finite number, and no threshold reads it.
TEST(CfValueKindJson, NonFiniteNumbersAreWrittenAsZeroAndRefusedInMemory) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const CfValueKind thresholds[] = {CfValueKind::Number{std::nan("")}, CfValueKind::Percent{inf},
                                      CfValueKind::Percentile{-inf}};
    for (const CfValueKind& threshold : thresholds) {
        const std::string text = text_of(threshold);
        // JSON has no spelling for NaN or infinity, so 0.0 stands in. The kind survives but the
        // number does not, which is why the checks below ask only that reading succeeds, not that
        // the result equals the threshold.
        EXPECT_THAT(text, ::testing::HasSubstr(": 0.0")) << text;
        EXPECT_TRUE(json::from_text<CfValueKind>(text)) << text;
        EXPECT_TRUE(json::from_value<CfValueKind>(value_of(threshold))) << text;
    }
    // An in-memory value can hold an infinity that JSON text cannot, so the reader has to refuse
    // it itself. The writer's own in-memory output passes above because it holds no such number.
    nlohmann::json memory = {{"Percent", inf}};
    EXPECT_EQ(json::from_value<CfValueKind>(memory).error(),
              "invalid value: floating point `inf`, expected a finite f64");
}

// A stop is an array of exactly two elements, threshold first. Too few is a length error, one too
// many is reported as trailing characters, and an object is refused outright. 16711680 is 0xFF0000
// in decimal.
TEST(ColorScaleStopJson, IsAPairOfThresholdAndColour) {
    EXPECT_EQ(json::from_text<ColorScaleStop>(R"(["Max", {"Rgb": 16711680}])").value(),
              ColorScaleStop(CfValueKind::Max{}, style::Color::Rgb(0xFF0000)));
    EXPECT_THAT(json::from_text<ColorScaleStop>(R"(["Max"])").error(),
                StartsWith("invalid length 1, expected a tuple of size 2"));
    EXPECT_THAT(json::from_text<ColorScaleStop>(R"(["Max", "Auto", "Auto"])").error(),
                StartsWith("trailing characters"));
    EXPECT_THAT(json::from_text<ColorScaleStop>(R"({"Max": null})").error(),
                StartsWith("invalid type: map, expected a tuple of size 2"));
}

// Samples for the round-trip tests, with at least one rule of each kind. They lean on edges: a
// second operand that is absent, empty or full of quotes, non-ASCII text, the largest rank
// (4294967295) and deviation count (255) their integer types hold, and empty stop and threshold
// lists. A new kind of rule has to be added here to be covered.
std::vector<CfRule> one_of_each_kind() {
    const RuleStyle s = bold_red();
    return {
        CfRule::CellIs{CfOperator::Between, "1", "\"a\"\"b\"", s},
        CfRule::CellIs{CfOperator::Greater, "$B$1", std::nullopt, s},
        CfRule::CellIs{CfOperator::NotBetween, "0", "", s},
        CfRule::Expression{"MOD(ROW(),2)=0", s},
        CfRule::ContainsText{"é", s},
        CfRule::NotContainsText{"x", s},
        CfRule::BeginsWith{"a", s},
        CfRule::EndsWith{"z", s},
        CfRule::Blanks{s},
        CfRule::NoBlanks{s},
        CfRule::Errors{s},
        CfRule::NoErrors{s},
        CfRule::Duplicate{s},
        CfRule::Unique{s},
        CfRule::Top10{true, true, 4294967295u, s},
        CfRule::AboveAverage{true, true, 255, s},
        CfRule::TimePeriod{"last7Days", s},
        CfRule::ColorScale{{{CfValueKind::Min{}, style::Color::Rgb(0xF8696B)},
                            {CfValueKind::Percentile{50}, style::Color::Theme(4, -250)},
                            {CfValueKind::Max{}, style::Color::Auto()}}},
        CfRule::ColorScale{},
        CfRule::DataBar{CfValueKind::Number{-1}, CfValueKind::Formula{"=A1"}, style::Color::Rgb(0x638EC6), true,
                        false},
        CfRule::IconSet{"5Quarters", {CfValueKind::Percent{0}, CfValueKind::Number{7.5}}, true, false},
        CfRule::IconSet{"3Arrows", {}, false, true},
    };
}

TEST(CfRuleJson, EveryKindRoundTripsThroughTextAndMemory) {
    for (const CfRule& rule : one_of_each_kind()) {
        const std::string text = text_of(rule);
        auto back = json::from_text<CfRule>(text);
        // The assertion leaves the test on failure, so the dereference below is reached only when
        // there is a rule to read.
        ASSERT_TRUE(back) << text << ": " << back.error();
        EXPECT_EQ(*back, rule) << text;

        // The same members and values, only in the order of their names.
        const nlohmann::json memory = value_of(rule);
        // Object equality in nlohmann::json ignores how members were ordered in the text, so the
        // parsed document can be compared directly.
        EXPECT_EQ(memory, nlohmann::json::parse(text)) << text;
        auto from_memory = json::from_value<CfRule>(memory);
        ASSERT_TRUE(from_memory) << memory.dump() << ": " << from_memory.error();
        EXPECT_EQ(*from_memory, rule) << memory.dump();
    }
}

TEST(CfRuleJson, WritesEveryFieldInDeclarationOrder) {
    // The payload leaves out "b", which reads as no value. Writing the rule again must show it as
    // an explicit null, so the output has the same members whether or not the operand is set.
    auto rule = json::from_text<CfRule>(with_style(R"({"CellIs": {"op": "Greater", "a": "5", "style": )"));
    ASSERT_TRUE(rule) << rule.error();
    EXPECT_FALSE(std::get<CfRule::CellIs>(*rule).b.has_value());
    const std::string text = text_of(*rule);
    // The match stops at the opening of the font, which is enough to fix the order op, a, b, style
    // without tying this test to the contents of a style.
    EXPECT_THAT(text, StartsWith("{\n  \"CellIs\": {\n    \"op\": \"Greater\",\n    \"a\": \"5\",\n    \"b\": null,\n"
                                 "    \"style\": {\n      \"font\": {"));

    const std::string bar = text_of(CfRule(
        CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Max{}, style::Color::Rgb(0x638EC6), true, true}));
    // The whole text is compared here, since this rule has no style in it. The colour is written
    // in decimal: 0x638EC6 is 99*65536 + 142*256 + 198 = 6524614.
    EXPECT_EQ(bar, R"({
  "DataBar": {
    "min": "Min",
    "max": "Max",
    "color": {
      "Rgb": 6524614
    },
    "gradient": true,
    "show_value": true
  }
})");
}

// nlohmann::json keeps object members sorted by key, so the in-memory order is a, b, op, style
// where the text has op first. Code that walks the members must not count on declaration order.
TEST(CfRuleJson, InMemoryValueSortsPayloadMembers) {
    const nlohmann::json cell_is = value_of(CfRule(CfRule::CellIs{CfOperator::Less, "0", std::nullopt, bold_red()}));
    std::vector<std::string> keys;
    for (const auto& [key, _] : cell_is["CellIs"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "op", "style"}));
    EXPECT_TRUE(cell_is["CellIs"]["b"].is_null());
    EXPECT_EQ(cell_is["CellIs"]["op"], "Less");
    EXPECT_EQ(cell_is["CellIs"]["style"]["font"]["bold"], true);

    EXPECT_EQ(value_of(CfOperator::GreaterOrEqual), "GreaterOrEqual");
}

// A payload may be an array whose elements are matched by position instead of by name.
TEST(CfRuleJson, PayloadsReadAsArraysInDeclarationOrder) {
    auto expression = json::from_text<CfRule>(with_style(R"({"Expression": ["A1>0", )", "]}"));
    ASSERT_TRUE(expression) << expression.error();
    EXPECT_EQ(std::get<CfRule::Expression>(*expression).formula, "A1>0");
    auto blanks = json::from_text<CfRule>(with_style(R"({"Blanks": [)", "]}"));
    ASSERT_TRUE(blanks) << blanks.error();
    // By position the empty second operand has to be spelled as null, since leaving it out would
    // move the style into its place. By name it can simply be missing.
    auto cell_is = json::from_text<CfRule>(with_style(R"({"CellIs": ["Between", "1", null, )", "]}"));
    ASSERT_TRUE(cell_is) << cell_is.error();
    EXPECT_FALSE(std::get<CfRule::CellIs>(*cell_is).b.has_value());
    // The last two payloads use named members instead, and show that empty threshold and stop
    // lists are accepted.
    auto icons = json::from_text<CfRule>(
        R"({"IconSet": {"set": "3Arrows", "thresholds": [], "reverse": false, "show_value": true}})");
    ASSERT_TRUE(icons) << icons.error();
    EXPECT_EQ(*icons, CfRule(CfRule::IconSet{"3Arrows", {}, false, true}));
    auto scale = json::from_text<CfRule>(R"({"ColorScale": {"stops": []}})");
    ASSERT_TRUE(scale) << scale.error();
}

TEST(CfRuleJson, ReadFailures) {
    struct Case {
        std::string text;
        const char* message;
    };
    // The first cases are about shape: arrays that are short or too long, a payload that is not a
    // container, a bare name, and a name in the wrong case. The later ones fail on members: one
    // missing, given twice, out of range or of the wrong type. The counts follow the declared
    // fields, so ["Equal", "1", null] has 3 of the 4 elements CellIs needs, the style being
    // absent.
    const Case cases[] = {
        {R"({"Expression": ["A1>0"]})", "invalid length 1, expected struct variant CfRule::Expression with 2 elements"},
        {R"({"Blanks": []})", "invalid length 0, expected struct variant CfRule::Blanks with 1 element"},
        {R"({"CellIs": ["Equal", "1", null]})", "invalid length 3, expected struct variant CfRule::CellIs with 4 elements"},
        {with_style(R"({"Blanks": [)", ", 1]}"), "trailing characters"},
        {R"({"CellIs": 5})", "invalid type: integer `5`, expected struct variant CfRule::CellIs"},
        {R"("Blanks")", "invalid type: string \"Blanks\", expected struct variant"},
        {with_style(R"({"blanks": {"style": )"),
         "unknown variant `blanks`, expected one of `CellIs`, `Expression`, `ContainsText`, `NotContainsText`, "
         "`BeginsWith`, `EndsWith`, `Blanks`, `NoBlanks`, `Errors`, `NoErrors`, `Duplicate`, `Unique`, `Top10`, "
         "`AboveAverage`, `TimePeriod`, `ColorScale`, `DataBar`, `IconSet`"},
        {with_style(R"({"Blanks": {"style": )", R"(}, "Errors": {}})"), "expected value"},
        {with_style(R"({"Top10": {"bottom": false, "percent": true, "style": )"), "missing field `rank`"},
        {with_style(R"({"AboveAverage": {"below": true, "equal": false, "std_dev": 256, "style": )"),
         "invalid value: integer `256`, expected u8"},
        {with_style(R"({"Top10": {"bottom": false, "percent": true, "rank": 1.0, "style": )"),
         "invalid type: floating point `1.0`, expected u32"},
        {R"({"DataBar": {"min": "Min", "max": "Max", "color": "Auto", "show_value": true}})",
         "missing field `gradient`"},
        {R"({"ColorScale": {}})", "missing field `stops`"},
        {R"({"ColorScale": {"stops": [["Min", "Auto"]], "stops": []}})", "duplicate field `stops`"},
        {with_style(R"({"ContainsText": {"text": 1, "style": )"), "invalid type: integer `1`, expected a string"},
        {with_style(R"({"Expression": {"formula": null, "style": )"), "invalid type: null, expected a string"},
        {with_style(R"({"Top10": {"bottom": "no", "percent": true, "rank": 1, "style": )"),
         "invalid type: string \"no\", expected a boolean"},
        {R"({"Blanks": {"style": {"font": 1}}})", "invalid type: integer `1`, expected struct Font"},
        {with_style(R"({"CellIs": {"op": "between", "a": "1", "style": )"),
         "unknown variant `between`, expected one of `Between`, `NotBetween`, `Equal`, `NotEqual`, `Greater`, "
         "`Less`, `GreaterOrEqual`, `LessOrEqual`"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<CfRule>(c.text), StartsWith(c.message)) << c.text;
    }
}

// Tags are case-sensitive, as the lower-case "between" among the failures above shows. The object
// form is accepted only with a null payload.
TEST(CfOperatorJson, ReadsTagsExactlyAndTheirNullObjects) {
    EXPECT_EQ(json::from_text<CfOperator>(R"("Between")").value(), CfOperator::Between);
    EXPECT_EQ(json::from_text<CfOperator>(R"({"Between": null})").value(), CfOperator::Between);
    EXPECT_THAT(json::from_text<CfOperator>(R"({"Between": 1})").error(), StartsWith("invalid type: integer `1`"));
    EXPECT_EQ(json::from_value<CfOperator>(nlohmann::json("LessOrEqual")).value(), CfOperator::LessOrEqual);
}

TEST(CondFormatJson, RoundTripsKeepingRangeOrder) {
    std::vector<CondFormat> formats;
    for (const CfRule& rule : one_of_each_kind()) {
        // The size before the push is the index of the new entry, so priorities run 0, 1, 2 and so
        // on, and the stop flag alternates, starting with true.
        const auto priority = static_cast<std::uint32_t>(formats.size());
        // The later range is listed first on purpose: a reader or writer that sorted the ranges
        // would break the equality below.
        formats.push_back(CondFormat{{{{5, 2}, {9, 3}}, {{0, 0}, {0, 0}}}, rule, priority, priority % 2 == 0});
    }
    // The edge entry: no ranges at all and the largest priority a 32-bit unsigned integer holds.
    formats.push_back(CondFormat{{}, CfRule::Unique{bold_red()}, 4294967295u, true});
    auto back = json::from_text<std::vector<CondFormat>>(text_of(formats));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, formats);
}

TEST(CondFormatJson, ReadsTheArrayForm) {
    // The four elements are ranges, rule, priority and stop flag. The custom ending closes the
    // payload and the rule before the last two elements and the bracket.
    auto format = json::from_text<CondFormat>(with_style(R"([[], {"Blanks": {"style": )", "}}, 1, false]"));
    ASSERT_TRUE(format) << format.error();
    EXPECT_TRUE(format->ranges.empty());
    EXPECT_EQ(format->priority, 1u);
    EXPECT_TRUE(std::holds_alternative<CfRule::Blanks>(format->rule));
    // Members given by name may come in another order than the array form uses; here the priority
    // is first and the rule last.
    auto top = json::from_text<CondFormat>(with_style(R"({"priority": 4294967295, "stop_if_true": true, "ranges": [{"start": [0, 0], "end": [3, 3]}], "rule": {"Duplicate": {"style": )", "}}}"));
    ASSERT_TRUE(top) << top.error();
    EXPECT_EQ(top->priority, 4294967295u);
}

TEST(CondFormatJson, ReadFailures) {
    // A complete and valid rule, so each case that splices it in can fail only because of the
    // members around it.
    const std::string rule = with_style(R"({"Blanks": {"style": )");
    struct Case {
        std::string text;
        const char* message;
    };
    // Priority is probed on both sides of its range: 4294967296 is one past the largest value and
    // -1 is below zero. Even 1.0 is refused, because integers must be written without a fraction.
    // Likewise 0 does not pass for false.
    const Case cases[] = {
        {R"({"ranges": [], "rule": )" + rule + R"(, "priority": 1})", "missing field `stop_if_true`"},
        {R"({"rule": )" + rule + R"(, "stop_if_true": false})", "missing field `ranges`"},
        {R"({"ranges": [], "rule": )" + rule + R"(, "priority": 4294967296, "stop_if_true": false})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"ranges": [], "rule": )" + rule + R"(, "priority": -1, "stop_if_true": false})",
         "invalid value: integer `-1`, expected u32"},
        {R"({"ranges": [], "rule": )" + rule + R"(, "priority": 1.0, "stop_if_true": false})",
         "invalid type: floating point `1.0`, expected u32"},
        {R"({"ranges": [], "rule": )" + rule + R"(, "priority": 1, "stop_if_true": 0})",
         "invalid type: integer `0`, expected a boolean"},
        {"[[], " + rule + ", 1]", "invalid length 3, expected struct CondFormat with 4 elements"},
        {"[[], " + rule + ", 1, false, 0]", "trailing characters"},
        {R"("rule")", "invalid type: string \"rule\", expected struct CondFormat"},
        {R"({"ranges": [], "ranges": []})", "duplicate field `ranges`"},
        {R"({"ranges": [1], "rule": )" + rule + R"(, "priority": 1, "stop_if_true": false})",
         "invalid type: integer `1`, expected struct RangeRef"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<CondFormat>(c.text), StartsWith(c.message)) << c.text;
    }
    // An empty object is not taken for an empty list of formats.
    EXPECT_THAT(json::from_text<std::vector<CondFormat>>("{}").error(),
                StartsWith("invalid type: map, expected a sequence"));
}

}  // namespace
