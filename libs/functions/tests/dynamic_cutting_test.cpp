/*
 * Checks the functions that cut, pick or pad lines of an array: TAKE, DROP, CHOOSEROWS, CHOOSECOLS
 * and EXPAND. The tables pair a call with its printed result, where commas part columns,
 * semicolons part rows and an underscore is a blank.
 */
#include <gtest/gtest.h>

#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

Arg a(Value v) { return written(std::move(v)); }
// A blank written in the call counts as a skipped argument, unlike a blank read from a cell, which
// TAKE treats as 0.
const Arg omitted = written(blank());

}  // namespace

TEST(DynamicCutting, TakeAndDrop) {
    const Value three = grid(3, 1, {1, 2, 3});
    const Value square = grid(2, 2, {1, 2, 3, 4});
    // Negative counts work from the end, and counts past the edge are clamped. An empty result is
    // #CALC!, so dropping three of three rows fails while taking ten returns them all.
    check_calls({
        {"TAKE", {a(three), n(2)}, "{1;2}"},
        {"TAKE", {a(three), n(-2)}, "{2;3}"},
        {"TAKE", {a(three), n(10)}, "{1;2;3}"},
        {"TAKE", {a(three), n(0)}, "#CALC!"},
        {"TAKE", {a(three), from_cells(blank())}, "#CALC!"},
        {"TAKE", {a(three), n(2.9)}, "{1;2}"},
        {"TAKE", {a(three), n(-2.9)}, "{2;3}"},
        {"TAKE", {a(three), n(1e16)}, "#NUM!"},
        {"TAKE", {a(square), omitted, n(1)}, "{1;3}"},
        {"TAKE", {a(square), n(-1), n(-1)}, "{4}"},
        {"TAKE", {a(square), n(1e16), s("x")}, "#NUM!"},
        {"DROP", {a(three), n(1)}, "{2;3}"},
        {"DROP", {a(three), n(-1)}, "{1;2}"},
        {"DROP", {a(three), n(3)}, "#CALC!"},
        {"DROP", {a(three), n(-5)}, "#CALC!"},
        {"DROP", {a(three), n(0)}, "{1;2;3}"},
        {"DROP", {a(square), n(1), n(1)}, "{4}"},
        {"DROP", {e(CellError::NA), n(1)}, "#N/A"},
    });
}

TEST(DynamicCutting, ChooseLines) {
    const Value three = grid(3, 1, {1, 2, 3});
    check_calls({
        {"CHOOSEROWS", {a(three), n(-1), n(1), n(1)}, "{3;1;1}"},
        {"CHOOSEROWS", {a(three), a(grid(1, 2, {2, 3}))}, "{2;3}"},
        {"CHOOSEROWS", {a(three), n(0)}, "#VALUE!"},
        {"CHOOSEROWS", {a(three), n(4)}, "#VALUE!"},
        {"CHOOSEROWS", {a(three), n(-4)}, "#VALUE!"},
        {"CHOOSEROWS", {a(three), e(CellError::NA)}, "#N/A"},
        {"CHOOSECOLS", {a(grid(2, 3, {1, 2, 3, 4, 5, 6})), n(3), n(1)}, "{3,1;6,4}"},
    });
}

TEST(DynamicCutting, Expand) {
    const Value square = grid(2, 2, {1, 2, 3, 4});
    // Sizes may not shrink. Row, column and total cell limits apply separately: 1000 by 10001
    // passes the first two but not the third. An array given as padding supplies its first value.
    check_calls({
        {"EXPAND", {a(square), n(3)}, "{1,2;3,4;#N/A,#N/A}"},
        {"EXPAND", {a(square), n(3), n(3), n(0)}, "{1,2,0;3,4,0;0,0,0}"},
        {"EXPAND", {a(square), n(1)}, "#VALUE!"},
        {"EXPAND", {a(square), n(2), n(1)}, "#VALUE!"},
        {"EXPAND", {a(grid(1, 1, {1})), n(2000000)}, "#NUM!"},
        {"EXPAND", {a(grid(1, 1, {1})), n(1), n(16385)}, "#NUM!"},
        {"EXPAND", {a(grid(1, 1, {1})), n(1000), n(10001)}, "#NUM!"},
        {"EXPAND", {a(square), omitted, n(3)}, "{1,2,#N/A;3,4,#N/A}"},
        {"EXPAND", {a(square), n(3), omitted, a(grid(1, 2, {7, 8}))}, "{1,2;3,4;7,7}"},
        {"EXPAND", {a(square), n(3), n(2), from_cells(blank())}, "{1,2;3,4;_,_}"},
    });
}
