/*
 * Runs the functions that reshape and join arrays: TOCOL and TOROW flatten, WRAPROWS and WRAPCOLS
 * fold a line into a grid, VSTACK and HSTACK join. Each case compares displayed text, where a
 * semicolon starts a new row and an underscore is a blank.
 */
#include <gtest/gtest.h>

#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

Arg a(Value v) { return written(std::move(v)); }

}  // namespace

TEST(DynamicStacking, Flatten) {
    const Value square = grid(2, 2, {1, 2, 3, 4});
    // As read from cells: 1, an empty cell, #N/A and an empty text.
    const Arg mixed = from_cells(row({number(1), blank(), err(CellError::NA), txt("")}));
    // The second argument picks what to skip: 0 nothing, 1 blanks, 2 errors, 3 both. It is cut to
    // a whole number first, so 2.7 acts as 2. Empty text is not a blank and stays. A third
    // argument of true reads down the columns.
    check_calls({
        {"TOCOL", {a(square)}, "{1;2;3;4}"},
        {"TOCOL", {a(square), n(0), b(true)}, "{1;3;2;4}"},
        {"TOROW", {a(square)}, "{1,2,3,4}"},
        {"TOROW", {mixed, n(1)}, "{1,#N/A,\"\"}"},
        {"TOROW", {mixed, n(2)}, "{1,_,\"\"}"},
        {"TOROW", {mixed, n(3)}, "{1,\"\"}"},
        {"TOROW", {mixed, n(2.7)}, "{1,_,\"\"}"},
        {"TOROW", {mixed, n(4)}, "#VALUE!"},
        {"TOROW", {mixed, n(-1)}, "#VALUE!"},
        {"TOCOL", {a(row({blank(), err(CellError::Div0)})), n(3)}, "#CALC!"},
        {"TOCOL", {e(CellError::NA)}, "#N/A"},
    });
}

TEST(DynamicStacking, Wrap) {
    const Value five = grid(1, 5, {1, 2, 3, 4, 5});
    // A line shorter than the wrap count keeps its own length and gets no padding. A 2 by 2 input
    // is refused because it is not a single line.
    check_calls({
        {"WRAPROWS", {a(five), n(2)}, "{1,2;3,4;5,#N/A}"},
        {"WRAPCOLS", {a(five), n(2)}, "{1,3,5;2,4,#N/A}"},
        {"WRAPROWS", {a(five), n(2), n(0)}, "{1,2;3,4;5,0}"},
        {"WRAPROWS", {a(grid(1, 3, {1, 2, 3})), n(5)}, "{1,2,3}"},
        {"WRAPROWS", {a(grid(2, 2, {1, 2, 3, 4})), n(2)}, "#VALUE!"},
        {"WRAPROWS", {a(grid(1, 3, {1, 2, 3})), n(0)}, "#NUM!"},
        {"WRAPROWS", {a(grid(3, 1, {1, 2, 3})), n(1.5)}, "{1;2;3}"},
    });
}

TEST(DynamicStacking, Stack) {
    // Short inputs are padded with #N/A, but an argument that is itself an error becomes the whole
    // result, the first one winning. The last case would need 10,011,001 cells though its inputs
    // are small.
    check_calls({
        {"VSTACK", {a(grid(1, 2, {1, 2})), a(grid(1, 1, {3}))}, "{1,2;3,#N/A}"},
        {"VSTACK", {n(1), n(2)}, "{1;2}"},
        {"VSTACK", {n(1), e(CellError::Div0), e(CellError::NA)}, "#DIV/0!"},
        {"HSTACK", {a(grid(2, 1, {1, 2})), a(grid(1, 1, {3}))}, "{1,3;2,#N/A}"},
        {"HSTACK", {a(grid(2, 1, {1, 2})), e(CellError::Div0)}, "#DIV/0!"},
        // 1,001 rows by 10,001 columns.
        {"HSTACK", {a(arr(1, 10000, std::vector<Value>(10000))), a(arr(1001, 1, std::vector<Value>(1001)))}, "#NUM!"},
    });
}
