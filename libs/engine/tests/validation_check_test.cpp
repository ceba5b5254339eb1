/*
 * Checks how entries are judged against data validation rules, from the bare number comparison up
 * to the session commands. The tests build rules directly on a workbook's sheet, then ask for a
 * refusal, for the items of a list rule, or for the cells that already break a rule. A refusal
 * comes back as an optional value, so an empty result means the entry is accepted. The later tests
 * go through a session and compare the JSON text of the answers, along with the journal and the
 * undo list.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_model/store/cell.h"

namespace {

namespace data = orlith_engine::cmd::data;
namespace t = orlith_engine::testing;
using nlohmann::json;
using orlith_model::features::CfOperator;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;
using orlith_model::workbook::Workbook;

// Builds a rule that accepts blanks and reports errors; a test that needs either flag off changes
// it afterwards. Leaving out f2 gives a rule with no second bound.
Validation rule(std::string_view over, ValidationKind kind, CfOperator op, std::string f1,
                std::optional<std::string> f2 = std::nullopt) {
    Validation r;
    r.ranges = {t::range(over)};
    r.kind = kind;
    r.op = op;
    r.f1 = std::move(f1);
    r.f2 = std::move(f2);
    r.allow_blank = true;
    r.show_error = true;
    return r;
}

// Between and NotBetween take their bounds in either order, so 5 lies between 10 and 1. With the
// upper bound missing both of them fail, even NotBetween for 50 against 1, while the other
// operators ignore that bound.
TEST(CompareOp, BoundsInEitherOrderAndMissingOnes) {
    // Marks a missing upper bound in the table and is turned into nullopt before the call. It has
    // to be detected with isnan, because NaN compares unequal even to itself.
    constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        CfOperator op;
        double x;
        double lo;
        double hi;
        bool holds;
    };
    const Case cases[] = {
        {CfOperator::Between, 5, 10, 1, true},        {CfOperator::Between, 10, 1, 10, true},
        {CfOperator::Between, 10.5, 1, 10, false},    {CfOperator::Between, 5, 1, NONE, false},
        {CfOperator::NotBetween, 11, 10, 1, true},    {CfOperator::NotBetween, 5, 10, 1, false},
        {CfOperator::NotBetween, 50, 1, NONE, false}, {CfOperator::Equal, 3, 3, 9, true},
        {CfOperator::NotEqual, 3, 3, NONE, false},    {CfOperator::Greater, 3, 3, NONE, false},
        {CfOperator::Less, 2, 3, NONE, true},         {CfOperator::GreaterOrEqual, 3, 3, NONE, true},
        {CfOperator::LessOrEqual, 3.0000001, 3, 0, false},
    };
    for (const Case& c : cases) {
        const auto hi = std::isnan(c.hi) ? std::nullopt : std::optional(c.hi);
        EXPECT_EQ(data::compare_op(c.op, c.x, c.lo, hi), c.holds) << int(c.op) << " " << c.x;
    }
    // Without the first bound nothing holds, not even NotEqual, so a formula that gives no number
    // can't let an entry through.
    for (const CfOperator op : {CfOperator::Between, CfOperator::Equal, CfOperator::NotEqual, CfOperator::Less})
        EXPECT_FALSE(data::compare_op(op, 1, std::nullopt, 5)) << int(op);
}

// One workbook with a rule per column, and the entries tried in them.
TEST(CheckValidation, EntriesAgainstEachKindOfRule) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    // A reference into the sheet, so rules pushed below take effect in the book directly.
    auto& rules = sheet.validations;
    rules.push_back(rule("A1:A10", ValidationKind::Whole, CfOperator::Between, "1", "10"));
    // Between with no second formula: even 5 is refused in B1.
    rules.push_back(rule("B1:B10", ValidationKind::Whole, CfOperator::Between, "1"));
    // Relative references move with the cell. C1 compares with Z1, which is 2.5, so 2.6 passes and
    // 2.5 doesn't; C4 compares with the blank Z4, which counts as 0, so 0.1 passes.
    rules.push_back(rule("C1:C10", ValidationKind::Decimal, CfOperator::Greater, "Z1"));
    rules.push_back(rule("D1:D10", ValidationKind::Date, CfOperator::GreaterOrEqual, "\"1/1/2020\""));
    rules.push_back(rule("E1:E10", ValidationKind::TextLength, CfOperator::Equal, "3"));
    // The space after the comma isn't part of the item, and case is ignored, so "NO" passes. The
    // entry itself isn't trimmed, which is why " yes" is refused.
    rules.push_back(rule("F1:F10", ValidationKind::List, CfOperator::Between, "Yes, No"));
    // The formula refers to the cell being checked and has to see the new entry: G1 holds -1, yet
    // 5 is accepted.
    rules.push_back(rule("G1:G10", ValidationKind::Custom, CfOperator::Between, "G1>0"));
    rules.push_back(rule("H1:H10", ValidationKind::Custom, CfOperator::Between, "I1>0"));
    // The absolute counterpart of the rule on H. J3 still reads I1, which is 1, and passes,
    // whereas H3 reads I3, which is 0, and is refused.
    rules.push_back(rule("J1:J10", ValidationKind::Custom, CfOperator::Between, "$I$1>0"));
    // A formula that can't be parsed refuses the entry instead of switching the rule off.
    rules.push_back(rule("K1:K10", ValidationKind::Whole, CfOperator::Equal, "sum("));
    rules.push_back(rule("L1:L10", ValidationKind::Any, CfOperator::Between, ""));
    // Lays the Any rule over A1:A10 as well; the earlier Whole rule must still refuse 7.5 there.
    rules.back().ranges.push_back(t::range("A1:A10"));
    Validation quiet = rule("M1:M10", ValidationKind::Whole, CfOperator::Equal, "1");
    // With error reporting off, M1 accepts 2 although the rule asks for 1.
    quiet.show_error = false;
    rules.push_back(quiet);
    for (std::string_view column : {"N", "O", "P"}) {
        Validation strict = rule(std::string(column) + "1", ValidationKind::Whole, CfOperator::Equal, "0");
        strict.allow_blank = false;
        rules.push_back(strict);
    }
    // Picks O and P by their distance from the end, so these lines depend on the three strict
    // rules being the last ones pushed.
    rules[rules.size() - 2].kind = ValidationKind::TextLength;
    rules[rules.size() - 1].kind = ValidationKind::List;
    rules[rules.size() - 1].f1 = "a,b";
    sheet.set_value(0, 25, orlith_core::value::Value::number(2.5));  // Z1
    sheet.set_value(0, 6, orlith_core::value::Value::number(-1));   // G1
    sheet.set_value(0, 8, orlith_core::value::Value::number(1));    // I1
    sheet.set_value(2, 8, orlith_core::value::Value::number(0));    // I3

    struct Case {
        std::string_view cell;
        std::string_view input;
        bool ok;
    };
    // Blank entries differ by kind once blanks aren't allowed: N1 refuses one although its rule
    // asks for 0, so empty isn't read as zero, while O1 accepts it because its length is 0. The
    // accented entry for E1 is six bytes but three characters, so length is counted in characters.
    // Q1 has no rule and accepts anything.
    const Case cases[] = {
        {"A1", "7", true},       {"A1", "7.0", true},      {"A1", "7.5", false},     {"A1", "abc", false},
        {"A1", "=5", false},     {"A1", "0", false},       {"A1", "", true},         {"A1", " ", false},
        {"B1", "5", false},      {"C1", "2.6", true},      {"C4", "0.1", true},      {"C1", "2.5", false},     {"D1", "1/2/2020", true},
        {"D1", "12/31/2019", false}, {"E1", "\xC3\xA9\xC3\xA8\xC3\xAA", true}, {"E1", "abcd", false},
        {"F1", "yes", true},     {"F1", "NO", true},       {"F1", " yes", false},    {"F1", "maybe", false},
        {"G1", "5", true},       {"G1", "-3", false},      {"H1", "x", true},        {"H3", "x", false},
        {"J3", "x", true},       {"K1", "1", false},       {"L1", "anything", true}, {"M1", "2", true},
        {"N1", "", false},       {"O1", "", true},         {"P1", "", false},        {"Q1", "anything", true},
    };
    for (const Case& c : cases) {
        const auto at = t::cell(c.cell);
        // A refusal converts to true, so the negation reads as "accepted".
        EXPECT_EQ(!data::check_validation(book, 0, at.row, at.col, c.input), c.ok) << c.cell << " " << c.input;
    }
    // The workbook has a single sheet, so index 3 doesn't exist; the check then reports no
    // refusal.
    EXPECT_FALSE(data::check_validation(book, 3, 0, 0, "abc"));
}

TEST(CheckValidation, RefusalsCarryTheRuleAndItsMessage) {
    Workbook book = Workbook::make();
    Validation own = rule("A1", ValidationKind::Whole, CfOperator::Equal, "1");
    own.error_title = "Stock";
    own.error_message = "Whole units only";
    // A Warning rule still produces a refusal; the style travels with the rule for the caller to
    // act on.
    own.error_style = orlith_model::features::ErrorStyle::Warning;
    book.sheet_mut(0)->validations = {own, rule("B1", ValidationKind::Whole, CfOperator::Equal, "1")};
    const auto refused = data::check_validation(book, 0, 0, 0, "2");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->rule, own);
    EXPECT_EQ(refused->message, "Whole units only");
    const auto plain = data::check_validation(book, 0, 0, 1, "2");
    ASSERT_TRUE(plain);
    // B1's rule has no message of its own, so the general text is filled in.
    EXPECT_EQ(plain->message, "This value doesn't match the data validation restrictions defined for this cell.");
}

// A source may be literal text, a reference or a defined name. Blank pieces and blank cells are
// dropped, and an error cell is listed by its text, so B1:B4 gives three items. An unknown name
// gives none, and "1+1" stays a literal item and isn't worked out to 2.
TEST(ListItems, LiteralAndEvaluatedSources) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    t::column(sheet, "B1", {"Red", "", "7"});
    sheet.set_value(3, 1, orlith_core::value::Value::error(orlith_core::value::CellError::NA));
    auto& colours = book.names.emplace_back();
    colours.name = "Colours";
    colours.formula = "Sheet1!$B$1:$B$4";
    struct Case {
        std::string_view source;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"Red,Green", {"Red", "Green"}},
        {" \"Red, Green\" ", {"Red", "Green"}},
        {"a,,b ,", {"a", "b"}},
        {"B1:B4", {"Red", "7", "#N/A"}},
        {"=$B$1", {"Red"}},
        {"Colours", {"Red", "7", "#N/A"}},
        {"Undefined", {}},
        {"Wow!,Ok", {}},
        {"Sheet1!B3", {"7"}},
        {"1+1", {"1+1"}},
        {"B2", {}},
    };
    for (const Case& c : cases) {
        Validation list = rule("A1:A10", ValidationKind::List, CfOperator::Between, std::string(c.source));
        EXPECT_EQ(data::list_items(book, 0, list), c.items) << c.source;
    }
}

// List sources don't shift with the cell, unlike the formulas of other kinds. Row index 5 would
// otherwise read B6:B8, which is blank, and refuse "Z"; read from the anchor, B1:B3 contains "z"
// and leaves out the "w" in B4.
TEST(ListItems, RelativeSourcesReadFromTheAnchorForEveryCell) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    t::column(sheet, "B1", {"x", "y", "z", "w"});
    sheet.validations = {rule("A1:A10", ValidationKind::List, CfOperator::Between, "B1:B3")};
    for (std::uint32_t row : {0u, 5u, 9u}) {
        EXPECT_FALSE(data::check_validation(book, 0, row, 0, "Z")) << row;
        EXPECT_TRUE(data::check_validation(book, 0, row, 0, "w")) << row;
    }
}

TEST(ValidateCommand, AnswersForTheActiveSheet) {
    orlith_engine::Session session = t::session_with(Workbook::make());
    t::exec(session, "data.validation",
            {{"range", "A1:A3"}, {"type", "whole"}, {"operator", "between"}, {"formula1", "1"}, {"formula2", "10"}});
    t::exec(session, "data.validation",
            {{"range", "B1"}, {"type", "whole"}, {"formula1", "1"}, {"formula2", "2"}, {"ignoreBlank", false},
             {"errorStyle", "warning"}, {"errorTitle", "Units"}, {"errorMessage", "Only 1 or 2"}});
    // Taken after the setup commands, so the final comparison shows that validating an entry adds
    // nothing to the journal.
    const std::size_t journaled = session.journal.size();
    // Keys stand in alphabetical order, as nlohmann::json keeps them by default, because the
    // answers are compared as text.
    const std::string refused =
        R"({"message":"This value doesn't match the data validation restrictions defined for this cell.",)"
        R"("ok":false,"style":"Stop","title":""})";
    struct Case {
        json params;
        std::string answer;
    };
    // The case without a cell still meets the rule on A1:A3, so the default target lies in that
    // range. Leaving out the input counts as a blank entry, which that rule allows.
    const Case cases[] = {
        {{{"cell", "A1"}, {"input", "7"}}, R"({"ok":true})"},
        {{{"cell", "A2"}, {"input", "7.0"}}, R"({"ok":true})"},
        {{{"cell", "A1"}, {"input", "7.5"}}, refused},
        {{{"cell", "A1"}, {"input", "abc"}}, refused},
        {{{"input", "=5"}}, refused},
        {{{"cell", "A1"}}, R"({"ok":true})"},
        {{{"cell", "B1"}, {"input", 3}}, R"({"message":"Only 1 or 2","ok":false,"style":"Warning","title":"Units"})"},
        {{{"cell", "C1"}, {"input", "abc"}}, R"({"ok":true})"},
    };
    for (const Case& c : cases) EXPECT_EQ(t::exec(session, "data.validate", c.params), c.answer) << c.params;
    // rfind with position 0 tests for a prefix, so the rest of the error text may change freely.
    EXPECT_EQ(t::exec(session, "data.validate", {{"cell", "nowhere"}}).rfind("error: ", 0), 0u);
    EXPECT_EQ(session.journal.size(), journaled);
}

TEST(CircleInvalid, ListsFailingCellsOncePerRange) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    t::column(sheet, "A1", {"5", "50", "", "x", "7"});
    orlith_model::cell::Cell formula;
    formula.value = orlith_core::value::Value::number(3);
    formula.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("1+2"));
    // Replaces the blank A3 with a formula whose stored result, 3, is within 1 to 10. It is listed
    // all the same, since the formula is judged as an entry, just as "=5" is refused when typed.
    sheet.set_cell(2, 0, formula);
    t::column(sheet, "C1", {"abc", "ok"});
    Validation whole = rule("A1:A5", ValidationKind::Whole, CfOperator::Between, "1", "10");
    whole.ranges.push_back(t::range("A2"));
    Validation length = rule("C1:C9", ValidationKind::TextLength, CfOperator::Less, "3");
    length.ranges.push_back(t::range("B1:C1"));
    sheet.validations = {whole, length};
    orlith_engine::Session session = t::session_with(std::move(book));

    // Results follow the rules, then their ranges, then the cells. A2 and C1 appear twice because
    // two ranges of their rule cover them, and blank cells are left out.
    EXPECT_EQ(t::exec(session, "data.circleInvalid"), R"({"invalid":["A2","A3","A4","A2","C1","C1"]})");
    EXPECT_EQ(session.journal.back().first, "data.circleInvalid");
    EXPECT_TRUE(session.active_doc()->undo.empty());

    orlith_engine::Session bare = t::session_with(Workbook::make());
    EXPECT_EQ(t::exec(bare, "data.circleInvalid"), R"({"invalid":[]})");
}

// A1's own check reads its entry (text) in a trial copy; A2's reads the sheet,
// where A1 holds the number 3, so what A1's check saw must not be reused.
TEST(CircleInvalid, ATrialCopyIsNotReusedForLaterCells) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    orlith_model::cell::Cell formula;
    formula.value = orlith_core::value::Value::number(3);
    formula.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("1+2"));
    sheet.set_cell(0, 0, formula);
    sheet.set_value(1, 0, orlith_core::value::Value::number(5));
    // The absolute reference makes both cells' checks read A1, so a leftover trial copy would add
    // A2 to the answer.
    sheet.validations = {rule("A1:A2", ValidationKind::Custom, CfOperator::Between, "ISNUMBER($A$1)")};
    orlith_engine::Session session = t::session_with(std::move(book));
    EXPECT_EQ(t::exec(session, "data.circleInvalid"), R"({"invalid":["A1"]})");
}

}  // namespace
