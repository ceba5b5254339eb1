/*
 * Checks how typed text becomes a cell: a value, a formula or plain text, together with the style
 * it ends up with. The conversion takes the workbook because the format already on the target cell
 * steers the reading and a new format is interned there, so the tests look the resulting style id
 * up in the same workbook. Argument counts and the step from JSON to typed text are tested on
 * their own.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit/input.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace edit = orlith_engine::cmd::edit;

// A1 styled with the number-format code, or unstyled for "".
Workbook book_with_code(std::string_view code) {
    Workbook wb = Workbook::make();
    if (!code.empty()) {
        // Starts from a copy of the default style, so the number format is the only difference.
        Style style = wb.styles.get(0);
        style.num_fmt = orlith_model::style::NumFmt(code);
        const auto id = wb.styles.intern(std::move(style));
        wb.sheet_mut(0)->set_style(0, 0, id);
    }
    return wb;
}

// "f:TEXT" for a formula, "n:…" for a number, "t:…" for text, "e:…" for a failure.
struct Case {
    std::string_view input;
    std::string_view cell_code;  // "" for an unstyled A1
    std::string_view want;
    std::string_view want_code;
};

// std::to_string prints six decimals, so 9:30, which is 9.5 / 24, reads "n:0.395833".
std::string show(const orlith_core::value::Value& v) {
    if (v.is_number()) return "n:" + std::to_string(v.as_number());
    if (v.is_text()) return "t:" + std::string(v.as_text().view());
    return "v:" + v.display();
}

// A format taken from the input applies only where the cell has none: 12% in a 0.00 cell stays
// 0.00. In a text cell even =A1 is kept as text, and a leading apostrophe forces text and is
// dropped. Missing closing brackets are added. Among the formulas the date format comes from the
// function at the start, so DATE(2024,1,1)+7 gets one and A1+TODAY() does not.
TEST(InputToCell, TypedTextBecomesValueFormatOrFormula) {
    const Case cases[] = {
        {"12%", "", "n:0.120000", "0%"},
        {"1/15/2024", "", "n:45306.000000", "m/d/yyyy"},
        {"9:30", "", "n:0.395833", "h:mm"},
        {"$1,200.50", "", "n:1200.500000", "\"$\"#,##0.00"},
        {"12%", "0.00", "n:0.120000", "0.00"},
        {"-5", "", "n:-5.000000", "General"},
        {"- A1", "", "t:- A1", "General"},
        {"-A1", "", "f:-A1", "General"},
        {"+A1", "", "f:+A1", "General"},
        {"=SUM(A1:A3", "", "f:SUM(A1:A3)", "General"},
        {"=ABS(SUM(A1:A3", "", "f:ABS(SUM(A1:A3))", "General"},
        {"=TODAY()", "", "f:TODAY()", "m/d/yyyy"},
        {"=TODAY()", "d-mmm", "f:TODAY()", "d-mmm"},
        {"=NOW()-1", "", "f:NOW()-1", "m/d/yyyy h:mm"},
        {"=DATE(2024,1,1)+7", "", "f:DATE(2024,1,1)+7", "m/d/yyyy"},
        {"=A1+TODAY()", "", "f:A1+TODAY()", "General"},
        {"=A1", "@", "t:=A1", "@"},
        {"12", "@", "t:12", "@"},
        {"'=A1", "", "t:=A1", "General"},
        {"'", "", "t:", "General"},
    };
    for (const Case& c : cases) {
        Workbook wb = book_with_code(c.cell_code);
        auto made = edit::input_to_cell(c.input, 0, 0, 0, wb);
        ASSERT_TRUE(made) << c.input << ": " << made.error().message();
        // The outer result tells of a refusal, the inner optional whether there is a cell at all.
        ASSERT_TRUE(made.value().has_value()) << c.input;
        const auto& cell = *made.value();
        const std::string got = cell.formula ? "f:" + cell.formula.text() : show(cell.value);
        EXPECT_EQ(got, c.want) << c.input;
        EXPECT_EQ(wb.styles.get(cell.style).num_fmt.code(), c.want_code) << c.input;
    }
}

// Clearing an unstyled cell leaves no cell, but a styled one stays as an empty cell so that its
// format survives.
TEST(InputToCell, EmptyTextKeepsOnlyAStyle) {
    Workbook plain = Workbook::make();
    auto none = edit::input_to_cell("", 0, 0, 0, plain);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.value().has_value());

    Workbook styled = book_with_code("0.00");
    auto kept = edit::input_to_cell("", 0, 0, 0, styled);
    ASSERT_TRUE(kept && kept.value().has_value());
    EXPECT_TRUE(kept.value()->value.is_empty());
    EXPECT_NE(kept.value()->style, 0u);
}

TEST(InputToCell, LineFeedWrapsTextButNotFormulas) {
    Workbook wb = Workbook::make();
    auto text = edit::input_to_cell("a\nb", 0, 0, 0, wb);
    // The line feed sits inside a string literal of the formula, so it is not a break in typed
    // text.
    auto formula = edit::input_to_cell("=\"a\"&\"\nb\"", 0, 0, 0, wb);
    ASSERT_TRUE(text && formula);
    EXPECT_TRUE(wb.styles.get(text.value()->style).align.wrap);
    EXPECT_FALSE(wb.styles.get(formula.value()->style).align.wrap);
}

TEST(InputToCell, RefusesFormulasThatDoNotReadOrMiscountArguments) {
    const std::string_view problem = "There's a problem with this formula: ";
    for (std::string_view bad : {"=", "=1+", "=)"}) {
        Workbook wb = Workbook::make();
        auto made = edit::input_to_cell(bad, 0, 0, 0, wb);
        ASSERT_FALSE(made) << bad;
        EXPECT_EQ(made.error().message().substr(0, problem.size()), problem) << bad;
    }
    Workbook wb = Workbook::make();
    auto few = edit::input_to_cell("=ROUND(1)", 0, 0, 0, wb);
    ASSERT_FALSE(few);
    // rfind from position 0 tests for a prefix, so the usage text after it may change freely.
    EXPECT_EQ(few.error().message().rfind("ROUND has too few arguments. Use ROUND(", 0), 0u) << few.error().message();
    // An unknown function has no known argument count, so it passes.
    EXPECT_TRUE(edit::input_to_cell("=NOSUCHFN(1,2,3,4,5)", 0, 0, 0, wb));
}

TEST(CheckArgCounts, RefusesMoreThan255ArgumentsWhateverTheMaximum) {
    using orlith_formula::ast::Expr;
    // One more than the 255 allowed, which also binds SUM.
    std::vector<Expr> args(256);
    const Expr call = Expr::call(orlith_core::SharedStr("SUM"), std::move(args));
    const auto refusal = edit::check_arg_counts(call);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->rfind("SUM has too many arguments. Use ", 0), 0u) << *refusal;
    EXPECT_FALSE(edit::check_arg_counts(Expr::call(orlith_core::SharedStr("MYNAME"), std::vector<Expr>(300))));
}

// Small numbers stay in decimals at 0.00005 but take an exponent at 1e-7; an array is typed as its
// compact JSON text.
TEST(JsonToInput, GivesWhatAUserWouldType) {
    using nlohmann::json;
    EXPECT_EQ(edit::json_to_input(json(nullptr)), "");
    EXPECT_EQ(edit::json_to_input(json(true)), "TRUE");
    EXPECT_EQ(edit::json_to_input(json(5)), "5");
    EXPECT_EQ(edit::json_to_input(json("5")), "5");
    EXPECT_EQ(edit::json_to_input(json(0.00005)), "0.00005");
    EXPECT_EQ(edit::json_to_input(json(1e-7)), "1e-7");
    EXPECT_EQ(edit::json_to_input(json::array({1, "x"})), "[1,\"x\"]");
}

}  // namespace
