/*
 * Pins down how Validation rules are written to JSON and read back, as text and as in-memory
 * values. list_rule builds a filled-in rule for the round trips, while rule_with makes JSON text
 * with one piece swapped for the reading tests. The lenient and the failing reads are tables of
 * such texts, run in a loop that prints the offending text on a mismatch. Failures go through
 * read_failure, which drops the position, so the tables don't depend on where a read stops.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "json_forms.h"
#include "orlith_core/json/value.h"
#include "orlith_model/doc/validation.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;
using ::testing::StartsWith;

// Leaves f2 unset, which the round-trip test relies on for its absent second bound; op and the
// error texts stay at their defaults too.
Validation list_rule() {
    Validation rule;
    rule.ranges = {{{1, 1}, {20, 1}}, {{0, 4}, {0, 4}}};
    rule.kind = ValidationKind::List;
    rule.f1 = "\"Yes,No\"";
    rule.allow_blank = true;
    rule.in_cell_dropdown = true;
    rule.input_title = "Answer";
    rule.input_message = "Yes or no";
    rule.show_input = true;
    rule.error_style = ErrorStyle::Warning;
    rule.show_error = true;
    return rule;
}

// A rule object with one member's text replaced, e.g. ("\"f1\": \"\"", "\"f1\": 1").
std::string rule_with(std::string_view from, std::string_view to) {
    std::string text = R"({"ranges": [], "kind": "Whole", "op": "Between", "f1": "1", "f2": "10",
        "allow_blank": true, "in_cell_dropdown": true, "input_title": "", "input_message": "",
        "show_input": true, "error_title": "", "error_message": "", "error_style": "Stop", "show_error": true})";
    // Only the first match is replaced, so the pattern has to be long enough to be unique: a bare
    // true would hit allow_blank. A pattern that isn't found fails the test but lets it go on with
    // the text unchanged.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ValidationJson, WritesAllFourteenKeysInDeclarationOrder) {
    Validation rule;
    rule.kind = ValidationKind::TextLength;
    rule.op = CfOperator::LessOrEqual;
    rule.f1 = "10";
    // The whole text is compared, so key order and the two-space indent count too. The absent f2
    // is written as null rather than left out, and the enumerations are written by name.
    EXPECT_EQ(text_of(rule), R"({
  "ranges": [],
  "kind": "TextLength",
  "op": "LessOrEqual",
  "f1": "10",
  "f2": null,
  "allow_blank": false,
  "in_cell_dropdown": false,
  "input_title": "",
  "input_message": "",
  "show_input": false,
  "error_title": "",
  "error_message": "",
  "error_style": "Stop",
  "show_error": false
})");
}

TEST(ValidationJson, RoundTripsKeepingAbsentAndEmptySecondBoundsApart) {
    Validation empty_f2 = list_rule();
    empty_f2.f2 = "";
    Validation between = list_rule();
    between.kind = ValidationKind::Decimal;
    between.op = CfOperator::NotBetween;
    between.f2 = "=$C$1";
    between.error_style = ErrorStyle::Information;
    // The four rules cover an absent f2, an empty one, one with text, and a default-made rule.
    const std::vector<Validation> rules = {list_rule(), empty_f2, between, Validation{}};
    auto back = json::from_text<std::vector<Validation>>(text_of(rules));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, rules);
    // Checked apart from the equality above: null must come back as no value, and "" as a value
    // that is empty.
    EXPECT_FALSE((*back)[0].f2.has_value());
    EXPECT_EQ((*back)[1].f2, std::optional<std::string>(""));

    auto memory = json::from_value<Validation>([&] {
        nlohmann::json out;
        EXPECT_TRUE(json::to_value(between, out));
        return out;
    }());
    ASSERT_TRUE(memory) << memory.error();
    EXPECT_EQ(*memory, between);
}

TEST(ValidationJson, ReadsLenientForms) {
    struct Case {
        std::string text;
        ValidationKind kind;
        ErrorStyle style;
        bool has_f2;
    };
    // f2 reads as absent when it is null or its key is missing. A kind may also be an object
    // holding its name with null, an unknown key is skipped with whatever it nests, and an array
    // gives the members by position in declaration order. The last text needs the j delimiter
    // because the )" after ISNUMBER(A1 would end a plain raw string.
    const Case cases[] = {
        {rule_with(R"("f2": "10")", R"("f2": null)"), ValidationKind::Whole, ErrorStyle::Stop, false},
        {rule_with(R"("f2": "10",)", ""), ValidationKind::Whole, ErrorStyle::Stop, false},
        {rule_with(R"("kind": "Whole")", R"("kind": {"Whole": null})"), ValidationKind::Whole, ErrorStyle::Stop, true},
        {rule_with(R"("error_style": "Stop")", R"("error_style": "Information")"), ValidationKind::Whole,
         ErrorStyle::Information, true},
        {rule_with(R"("ranges": [],)", R"("ranges": [], "extra": {"a": [1, {"b": null}]},)"), ValidationKind::Whole,
         ErrorStyle::Stop, true},
        {R"j([[], "Custom", "Equal", "ISNUMBER(A1)", null, true, true, "", "", true, "", "", "Warning", false])j",
         ValidationKind::Custom, ErrorStyle::Warning, false},
    };
    for (const Case& c : cases) {
        auto rule = json::from_text<Validation>(c.text);
        ASSERT_TRUE(rule) << c.text << ": " << rule.error();
        EXPECT_EQ(rule->kind, c.kind) << c.text;
        EXPECT_EQ(rule->error_style, c.style) << c.text;
        EXPECT_EQ(rule->f2.has_value(), c.has_f2) << c.text;
    }
}

TEST(ValidationJson, ReadFailures) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Names are matched with their case, so whole is unknown. With ranges and kind both gone, the
    // message names ranges, the earlier one. Replacing f2 by a second f1 gives the duplicate. An
    // array has to hold exactly 14 elements: 13 is an invalid length, and a 15th is left over as
    // trailing characters.
    const Case cases[] = {
        {rule_with(R"("allow_blank": true,)", ""), "missing field `allow_blank`"},
        {rule_with(R"("ranges": [], "kind": "Whole",)", ""), "missing field `ranges`"},
        {rule_with(R"("kind": "Whole")", R"("kind": "whole")"),
         "unknown variant `whole`, expected one of `Any`, `Whole`, `Decimal`, `List`, `Date`, `Time`, `TextLength`, "
         "`Custom`"},
        {rule_with(R"("kind": "Whole")", R"("kind": {"Whole": 1})"), "invalid type: integer `1`, expected unit"},
        {rule_with(R"("kind": "Whole")", R"("kind": 1)"), "expected value"},
        {rule_with(R"("error_style": "Stop")", R"("error_style": "stop")"),
         "unknown variant `stop`, expected one of `Stop`, `Warning`, `Information`"},
        {rule_with(R"("op": "Between")", R"("op": "between")"),
         "unknown variant `between`, expected one of `Between`, `NotBetween`, `Equal`, `NotEqual`, `Greater`, "
         "`Less`, `GreaterOrEqual`, `LessOrEqual`"},
        {rule_with(R"("f2": "10")", R"("f1": "2")"), "duplicate field `f1`"},
        {rule_with(R"("f1": "1")", R"("f1": 1)"), "invalid type: integer `1`, expected a string"},
        {rule_with(R"("input_title": "")", R"("input_title": null)"), "invalid type: null, expected a string"},
        {rule_with(R"("allow_blank": true)", R"("allow_blank": "true")"),
         "invalid type: string \"true\", expected a boolean"},
        {rule_with(R"("ranges": [])", R"("ranges": [{"start": [0, 0]}])"), "missing field `end`"},
        {R"([[], "Custom", "Equal", "x", null, true, true, "", "", true, "", "", "Stop"])",
         "invalid length 13, expected struct Validation with 14 elements"},
        {R"([[], "Custom", "Equal", "x", null, true, true, "", "", true, "", "", "Stop", true, 1])",
         "trailing characters"},
        {R"("Validation")", "invalid type: string \"Validation\", expected struct Validation"},
    };
    // A text that reads without error gives "", which starts with none of these messages, so it
    // fails here too.
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<Validation>(c.text), StartsWith(c.message)) << c.text;
    }
    EXPECT_THAT(json::from_text<std::vector<Validation>>(R"({"0": {}})").error(),
                StartsWith("invalid type: map, expected a sequence"));
}

TEST(ValidationJson, EnumerationsAreTheirTagsInMemory) {
    nlohmann::json value;
    ASSERT_TRUE(json::to_value(ValidationKind::TextLength, value));
    EXPECT_EQ(value, "TextLength");
    // The value still holds the first name; writing replaces it.
    ASSERT_TRUE(json::to_value(ErrorStyle::Stop, value));
    EXPECT_EQ(value, "Stop");
    EXPECT_EQ(json::from_value<ErrorStyle>(nlohmann::json("Information")).value(), ErrorStyle::Information);
    EXPECT_EQ(name(ErrorStyle::Warning), "Warning");
}

}  // namespace
