/*
 * Drives the command that creates, replaces and clears data validation rules, and reads the
 * outcome from the session's sheet. Parameters arrive as JSON, and values of the wrong type or
 * spelling fall back to defaults instead of failing, whereas a bad target is an error. A new rule
 * first cuts its cells out of older ones, so the tests look at the ranges left over as well as at
 * the new rule. Without a usable type the command asks for a dialog and leaves the sheet alone.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

namespace t = orlith_engine::testing;
using nlohmann::json;
using orlith_model::features::CfOperator;
using orlith_model::features::ErrorStyle;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;

orlith_engine::Session blank_session() { return t::session_with(orlith_model::workbook::Workbook::make()); }

// Refers to the rules inside the session's sheet, so the tests fetch it again after a command
// instead of holding on to it.
const std::vector<Validation>& rules_of(const orlith_engine::Session& session) {
    return t::sheet_at(session).validations;
}

// Type and style names are case-sensitive: "Whole" gives the default kind and "Warning" the
// default style. An operator of 3, a formula of 5 or an ignoreBlank of "no" has the wrong JSON
// type and is ignored. Leading equals signs are removed from formulas, so "==5" becomes "5".
TEST(ValidationCommand, ParametersBecomeTheRuleFields) {
    struct Case {
        json params;
        // Applies just the differences from the default rule, so an empty function means the
        // parameters changed nothing.
        std::function<void(Validation&)> expect;
    };
    const Case cases[] = {
        {{{"type", "any"}}, [](Validation&) {}},
        {{{"type", "Whole"}}, [](Validation&) {}},
        {{{"type", "whole"}, {"operator", "lessThan"}},
         [](Validation& r) {
             r.kind = ValidationKind::Whole;
             r.op = CfOperator::Less;
         }},
        {{{"type", "textLength"}, {"operator", "greaterThanOrEqual"}},
         [](Validation& r) {
             r.kind = ValidationKind::TextLength;
             r.op = CfOperator::GreaterOrEqual;
         }},
        {{{"type", "decimal"}, {"operator", 3}}, [](Validation& r) { r.kind = ValidationKind::Decimal; }},
        {{{"type", "list"}, {"formula1", "==5"}, {"formula2", "=7"}},
         [](Validation& r) {
             r.kind = ValidationKind::List;
             r.f1 = "5";
             r.f2 = "7";
         }},
        {{{"type", "custom"}, {"formula1", 5}, {"formula2", 7}}, [](Validation& r) { r.kind = ValidationKind::Custom; }},
        {{{"type", "date"}, {"ignoreBlank", "no"}, {"dropdown", false}},
         [](Validation& r) {
             r.kind = ValidationKind::Date;
             r.in_cell_dropdown = false;
         }},
        {{{"type", "time"}, {"ignoreBlank", false}},
         [](Validation& r) {
             r.kind = ValidationKind::Time;
             r.allow_blank = false;
         }},
        {{{"type", "any"}, {"errorStyle", "warning"}, {"errorTitle", "T"}, {"errorMessage", "M"},
          {"inputTitle", "IT"}, {"inputMessage", "IM"}},
         [](Validation& r) {
             r.error_style = ErrorStyle::Warning;
             r.error_title = "T";
             r.error_message = "M";
             r.input_title = "IT";
             r.input_message = "IM";
         }},
        {{{"type", "any"}, {"errorStyle", "information"}},
         [](Validation& r) { r.error_style = ErrorStyle::Information; }},
        {{{"type", "any"}, {"errorStyle", "Warning"}}, [](Validation&) {}},
    };
    for (const Case& c : cases) {
        orlith_engine::Session session = blank_session();
        json params = c.params;
        params["range"] = "B2:C3";
        ASSERT_EQ(t::exec(session, "data.validation", params), "null") << c.params;
        Validation expected;
        expected.ranges = {t::range("B2:C3")};
        // The command turns these four flags on unless told otherwise. They are set before the
        // case's function runs, because some cases switch one off again.
        expected.allow_blank = expected.in_cell_dropdown = expected.show_input = expected.show_error = true;
        c.expect(expected);
        ASSERT_EQ(rules_of(session).size(), 1u) << c.params;
        // Compares whole rules, so a parameter that leaks into an unrelated field fails too.
        EXPECT_EQ(rules_of(session)[0], expected) << c.params;
    }
}

TEST(ValidationCommand, NewRulesTakeTheirCellsFromOlderOnes) {
    orlith_engine::Session session = blank_session();
    t::exec(session, "data.validation", {{"range", "A1:A10"}, {"type", "whole"}, {"formula1", "1"}});
    t::exec(session, "data.validation", {{"range", "A4:A5"}, {"type", "list"}, {"formula1", "a,b"}});
    ASSERT_EQ(rules_of(session).size(), 2u);
    // Cutting A4:A5 out of A1:A10 splits the older rule into two ranges; it stays one rule and
    // keeps its place before the new one.
    EXPECT_EQ(rules_of(session)[0].ranges, (std::vector{t::range("A1:A3"), t::range("A6:A10")}));
    EXPECT_EQ(rules_of(session)[1].kind, ValidationKind::List);

    t::exec(session, "data.validation", {{"range", "A1:A12"}, {"type", "Whole"}});
    // A1:A12 covers both older rules completely, and a rule with no cells left is removed. The
    // misspelt type still creates a rule, of kind Any.
    ASSERT_EQ(rules_of(session).size(), 1u);
    EXPECT_EQ(rules_of(session)[0].ranges, std::vector{t::range("A1:A12")});
    EXPECT_EQ(rules_of(session)[0].kind, ValidationKind::Any);
    // Fatal, because calling back() on an empty list is undefined.
    ASSERT_FALSE(session.active_doc()->undo.empty());
    EXPECT_EQ(session.active_doc()->undo.back().label, "Data Validation");
}

TEST(ValidationCommand, ClearingCutsTheRangesOut) {
    orlith_engine::Session session = blank_session();
    // Clearing where no rule exists succeeds and does nothing.
    EXPECT_EQ(t::exec(session, "data.validation", {{"range", "A1:B2"}, {"clear", true}}), "null");
    EXPECT_TRUE(rules_of(session).empty());

    t::exec(session, "data.validation", {{"range", "A1:A4"}, {"type", "whole"}, {"formula1", "1"}});
    // Clear wins over a type given with it: the cells are cut out and no list rule is added.
    EXPECT_EQ(t::exec(session, "data.validation", {{"range", "A1:A2"}, {"clear", true}, {"type", "list"}}), "null");
    ASSERT_EQ(rules_of(session).size(), 1u);
    EXPECT_EQ(rules_of(session)[0].ranges, std::vector{t::range("A3:A4")});
    EXPECT_EQ(t::exec(session, "data.validation", {{"range", "A3:A4"}, {"clear", true}}), "null");
    EXPECT_TRUE(rules_of(session).empty());
}

// A type of 3 counts as missing, and a clear of "yes" isn't a boolean, so the second set of
// parameters ends in the dialog as the first does.
TEST(ValidationCommand, WithoutATypeOpensTheDialogAndChangesNothing) {
    orlith_engine::Session session = blank_session();
    for (const json& params : {json{{"range", "A1"}}, json{{"range", "A1"}, {"type", 3}, {"clear", "yes"}}}) {
        // Emptied for each round, so the single request checked below comes from this call.
        session.requests.clear();
        EXPECT_EQ(t::exec(session, "data.validation", params), "null") << params;
        ASSERT_EQ(session.requests.size(), 1u) << params;
        const auto* open = std::get_if<orlith_engine::UiRequest::OpenDialog>(&session.requests[0]);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->kind, "dataValidation");
        // The range isn't passed on to the dialog.
        EXPECT_EQ(open->params, json::object());
    }
    EXPECT_TRUE(rules_of(session).empty());
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

// An unreadable range and an unknown sheet both give an error, and neither leaves a rule behind.
TEST(ValidationCommand, BadTargetsAreRefused) {
    orlith_engine::Session session = blank_session();
    EXPECT_EQ(t::exec(session, "data.validation", {{"range", "nowhere"}, {"type", "whole"}}).rfind("error: ", 0), 0u);
    EXPECT_EQ(t::exec(session, "data.validation", {{"sheet", "Other"}, {"type", "whole"}}).rfind("error: ", 0), 0u);
    EXPECT_TRUE(rules_of(session).empty());
}

}  // namespace
