// CELL's format, width and protection, which need styles and column sizes the
// case files cannot set.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "orlith_calc/eval/cell_format.h"
#include "orlith_calc/eval/evaluator.h"
#include "orlith_formula/parser.h"
#include "test_host.h"

namespace {

using namespace orlith_calc::eval;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;

// Several codes could fit more than one rule, and the table fixes which wins: `0.00E+00` is S2,
// not F2, and `0.00%;$` is P2 despite its dollar sign. Only a bare General, in either case, gives
// G; with a quoted text after it the result is F0, as for an empty code.
TEST(CellFormatCode, FirstMatchingRuleNamesTheFormat) {
    const struct {
        const char* code;
        const char* want;
    } cases[] = {
        {"General", "G"},          {"GENERAL", "G"},      {"", "F0"},
        {"0", "F0"},               {"0.00", "F2"},        {"#,##0", ",0"},
        {"#,##0.0", ",1"},         {"#,##0.#0", ",0"},    {"\"$\"#,##0.00", "C2"},
        {"0.0%", "P1"},            {"0.00E+00", "S2"},    {"d/m/yyyy", "D1"},
        {"h:mm", "D9"},            {"0.00%;$", "P2"},     {"General \"x\"", "F0"},
    };
    for (const auto& c : cases) EXPECT_EQ(cell_format_code(c.code), c.want) << c.code;
}

// Evaluates at K20 against the caller's host, so styles and sizes set there are seen. A formula
// that does not parse fails at `value()` instead of giving a result to compare.
Value cell_of(test::TestHost& host, const std::string& formula) {
    Evaluator e(host, 0, {19, 10});
    return e.value(std::move(orlith_formula::parser::parse_syntax(formula)).value());
}

// The format cases fix the order in which styles apply: A1's own style gives F2, D5 has none and
// takes row 5's, M5 takes the row's over the column's, and M6 falls back to column M's.
TEST(CellInfo, ReadsTheEffectiveStyleAndTheColumnsWidth) {
    test::TestHost host(test::fixture());
    Style two_places;
    two_places.num_fmt = NumFmt(SharedStr("0.00"));
    Style unlocked;
    unlocked.protection.locked = false;
    Style percent;
    percent.num_fmt = NumFmt(SharedStr("0.0%"));
    const auto two_places_id = host.book.styles.intern(two_places);
    const auto unlocked_id = host.book.styles.intern(unlocked);
    const auto percent_id = host.book.styles.intern(percent);

    auto& sheet = *host.book.sheet_mut(0);
    // The braces give value, formula and style id in that order; the empty middle one means no
    // formula.
    sheet.set_cell(0, 0, {Value::number(1), {}, two_places_id});  // A1
    sheet.set_cell(0, 1, {Value(), {}, unlocked_id});             // B1
    // An id that intern did not return must read as the default style, so the format is G even
    // though the cell holds a number.
    sheet.set_cell(0, 2, {Value::number(1), {}, 9999});           // C1: past the table
    // Row and column keys are zero-based, so 4 is row 5 and, below, 6 is column G.
    sheet.rows.make_mut()[4].style = percent_id;                   // row 5
    auto& cols = sheet.cols.make_mut();
    cols[6].hidden = true;                                         // G
    // CELL does not return the stored size itself: 12 reads as 1, 100 as 14 and 5 as 0, while the
    // untouched column F reads as 8.
    cols[7].size = 12.0f;                                          // H
    cols[8].size = 100.0f;                                         // I
    // Infinity and NaN have no whole-number width, so both must come back as #NUM!.
    cols[9].size = std::numeric_limits<float>::infinity();         // J
    cols[10].size = std::numeric_limits<float>::quiet_NaN();       // K
    cols[11].size = 5.0f;                                          // L
    cols[12].style = two_places_id;                                // M

    const struct {
        const char* formula;
        Value want;
    } cases[] = {
        {"=CELL(\"format\",A1)", Value::from("F2")},
        {"=CELL(\"format\",B1)", Value::from("G")},
        {"=CELL(\"format\",C1)", Value::from("G")},
        {"=CELL(\"format\",D5)", Value::from("P1")},
        {"=CELL(\"format\",M5)", Value::from("P1")},
        {"=CELL(\"format\",M6)", Value::from("F2")},
        {"=CELL(\"protect\",A1)", Value::number(1)},
        {"=CELL(\"protect\",B1)", Value::number(0)},
        {"=CELL(\"width\",F1)", Value::number(8)},
        {"=CELL(\"width\",G1)", Value::number(0)},
        {"=CELL(\"width\",H1)", Value::number(1)},
        {"=CELL(\"width\",I1)", Value::number(14)},
        {"=CELL(\"width\",J1)", Value::error(CellError::Num)},
        {"=CELL(\"width\",K1)", Value::error(CellError::Num)},
        {"=CELL(\"width\",L1)", Value::number(0)},
    };
    for (const auto& c : cases) EXPECT_EQ(cell_of(host, c.formula), c.want) << c.formula;
}

}  // namespace
