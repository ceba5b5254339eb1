/*
 * Checks the numeric aggregates by pairing a call with the text its result should show as. A call
 * marks each argument as written in the formula or read from cells, and that mark decides whether
 * text and booleans count. The expected strings therefore cover argument handling, the arithmetic
 * and the choice of error together. A row stands alone, so one can be added or moved without
 * touching its neighbours.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rows.h"

using namespace test;

namespace {

// A 3 x 1 range of cells.
Value cells(Value a, Value b, Value c) { return arr(3, 1, {std::move(a), std::move(b), std::move(c)}); }

}  // namespace

// Errors surface in argument order, so SUM of 1, #DIV/0! and #N/A gives #DIV/0!. A total too large
// for a double, such as 1e308 + 1e308, becomes #NUM! instead of infinity, and a negative zero
// shows as a plain 0.
TEST(Sums, SumSumsqProductPercentof) {
    // The "5" looks numeric on purpose: read from cells it must still be skipped, which leaves
    // nothing to add up or multiply.
    const Value texts = cells(txt("a"), txt("5"), blank());
    // With no numbers found, PRODUCT gives 0 and not the empty product 1. The first PERCENTOF row
    // is (1 + 3) / (1 + 3 + 4 + 2) = 0.4; in the second the total cancels to 0, hence #DIV/0!.
    expect_outcomes({
        {call_written("SUM", {txt("3"), logical(true)}), "4"},
        {call_named("SUM", {from_cells(texts)}), "0"},
        {call_named("SUM", {from_cells(cells(number(1), err(CellError::NA), number(2)))}), "#N/A"},
        // Text and booleans read from one cell are skipped; written ones count.
        {call_named("SUM", {from_cells(txt("3")), from_cells(logical(true)), written(number(2))}), "2"},
        {call_written("SUM", {txt("x")}), "#VALUE!"},
        {call_written("SUM", {number(1), err(CellError::Div0), err(CellError::NA)}), "#DIV/0!"},
        {call_written("SUM", {number(1e308), number(1e308)}), "#NUM!"},
        {call_written("SUM", {number(-0.0)}), "0"},
        // Strictly left to right: 1e16 + 1 + 1 loses both ones.
        {call_written("SUM", {number(1e16), number(1), number(1), number(-1e16)}), "0"},
        {call_written("SUM", {number(0.1), number(0.2)}), "0.30000000000000004"},

        {call_written("SUMSQ", {grid(1, 3, {1, 2, 3}), txt("2")}), "18"},
        {call_named("SUMSQ", {from_cells(texts)}), "0"},

        {call_written("PRODUCT", {grid(2, 1, {2, 3}), number(4)}), "24"},
        {call_named("PRODUCT", {from_cells(texts)}), "0"},
        {call_named("PRODUCT", {from_cells(blank())}), "0"},
        {call_written("PRODUCT", {number(0.5), logical(false)}), "0"},

        {call_named("PERCENTOF", {from_cells(grid(2, 1, {1, 3})), from_cells(grid(4, 1, {1, 3, 4, 2}))}), "0.4"},
        {call_named("PERCENTOF", {from_cells(grid(2, 1, {1, -1})), from_cells(grid(4, 1, {1, -1, 5, -5}))}),
         "#DIV/0!"},
        // The subset's error comes first.
        {call_written("PERCENTOF", {err(CellError::Ref), err(CellError::NA)}), "#REF!"},
        {call_written("PERCENTOF", {number(1), err(CellError::NA)}), "#N/A"},
    });
}

// COUNT skips what it can't read as a number, errors included, while AVERAGE passes an error on
// and refuses written text such as "abc".
TEST(Sums, AverageAndCount) {
    // Written out, these three values average (1 + 2 + 1) / 3; read from cells just the 1 counts,
    // so the average is 1.
    const Value mixed = cells(number(1), txt("2"), logical(true));
    expect_outcomes({
        {call_written("AVERAGE", {number(1), txt("2"), logical(true)}), show(4.0 / 3)},
        {call_named("AVERAGE", {from_cells(mixed)}), "1"},
        {call_written("AVERAGE", {txt("abc")}), "#VALUE!"},
        {call_named("AVERAGE", {from_cells(txt("abc"))}), "#DIV/0!"},
        {call_written("AVERAGE", {number(1), err(CellError::NA), err(CellError::Div0)}), "#N/A"},
        {call_named("AVERAGE", {from_cells(arr(1, 4, {number(1), number(2), blank(), txt("x")}))}), "1.5"},
        {call_written("AVERAGE", {number(1e308), number(1e308)}), "#NUM!"},

        {call_written("COUNT", {number(1), txt("2"), txt("x"), logical(true), err(CellError::NA)}), "3"},
        {call_named("COUNT", {from_cells(mixed), from_cells(txt("2")), from_cells(logical(true))}), "1"},
        {call_named("COUNT", {written(blank()), from_cells(blank()), from_cells(err(CellError::NA))}), "0"},
        {call_written("COUNT", {txt(" 1,234 "), arr(1, 3, {number(1), err(CellError::NA), number(2)})}), "3"},
    });
}
