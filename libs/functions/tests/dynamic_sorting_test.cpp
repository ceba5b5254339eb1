/*
 * Runs SORT, SORTBY and UNIQUE by name and compares the displayed result with expected text. The
 * cases fix how keys are ordered, which rows count as equal and which error a bad argument gives.
 * Cells are listed row by row, so a grid of 3 by 2 takes its first two numbers as the first row.
 * One test builds its data and expected text in a loop, to check row order at several sizes.
 */
#include <gtest/gtest.h>

#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

Arg a(Value v) { return written(std::move(v)); }
// An argument left out and a reference to a blank cell differ: as the sort index, the first falls
// back to column 1, while the second gives #VALUE!.
const Arg omitted = written(blank());
const Arg empty_cell = from_cells(blank());

}  // namespace

TEST(DynamicSorting, Sort) {
    // The second column rises with the first, so sorting on column 2 downward gives 3, 2, 1 in the
    // first column too.
    const Value two_cols = grid(3, 2, {3, 30, 1, 10, 2, 20});
    // An array of indexes gives several keys, and a single order applies to each of them. With
    // orders 1 and -1, the rows 1,2 and 1,1 tie on the first key and the second puts 1,2 first.
    // More orders than indexes is #VALUE!.
    check_calls({
        {"SORT", {a(grid(3, 1, {3, 1, 2}))}, "{1;2;3}"},
        {"SORT", {a(grid(3, 1, {3, 1, 2})), n(1), n(-1)}, "{3;2;1}"},
        // Blanks stay last both ways.
        {"SORT", {a(col({number(2), blank(), number(1)}))}, "{1;2;_}"},
        {"SORT", {a(col({number(2), blank(), number(1)})), n(1), n(-1)}, "{2;1;_}"},
        // Errors compare equal, so their rows keep their order.
        {"SORT", {a(arr(2, 2, {err(CellError::NA), number(1), err(CellError::Div0), number(2)}))},
         "{#N/A,1;#DIV/0!,2}"},
        {"SORT", {a(arr(3, 2, {number(1), txt("b"), number(0), txt("x"), number(1), txt("a")}))},
         "{0,\"x\";1,\"b\";1,\"a\"}"},
        {"SORT", {a(arr(3, 2, {number(1), txt("b"), number(0), txt("x"), number(1), txt("a")})), n(1), n(-1)},
         "{1,\"b\";1,\"a\";0,\"x\"}"},
        {"SORT", {a(two_cols), n(2), n(-1)}, "{3,30;2,20;1,10}"},
        {"SORT", {a(grid(3, 2, {1, 2, 1, 1, 0, 5})), a(row({number(1), number(2)})), a(row({number(1), number(-1)}))},
         "{0,5;1,2;1,1}"},
        {"SORT", {a(grid(3, 2, {1, 2, 1, 1, 0, 5})), a(row({number(1), number(2)})), n(-1)}, "{1,2;1,1;0,5}"},
        {"SORT", {a(grid(2, 3, {3, 1, 2, 30, 10, 20})), n(1), n(1), b(true)}, "{1,2,3;10,20,30}"},
        {"SORT", {a(two_cols), n(3)}, "#VALUE!"},
        {"SORT", {a(two_cols), n(1), n(0)}, "#VALUE!"},
        {"SORT", {a(two_cols), a(row({number(1), number(2)})), a(row({number(1), number(-1), number(1)}))}, "#VALUE!"},
        {"SORT", {a(two_cols), empty_cell}, "#VALUE!"},
        {"SORT", {a(two_cols), omitted, n(-1)}, "{3,30;2,20;1,10}"},
        {"SORT", {e(CellError::Ref), n(3)}, "#REF!"},
        {"SORT", {a(two_cols), s("x")}, "#VALUE!"},
        {"SORT", {n(7)}, "{7}"},
    });
}

TEST(DynamicSorting, SortKeepsEqualRowsInOrderAtEverySize) {
    // Past 21 rows the merge sort takes over; equal keys must not move.
    for (const int rows : {5, 20, 21, 40}) {
        std::vector<Value> data;
        std::string ascending = "{";
        for (int i = 0; i < rows; ++i) {
            // The first column is the key, with just two values so that ties are plentiful. The
            // second records the starting position, which shows whether tied rows have moved.
            data.push_back(number(i % 2));
            data.push_back(number(i));
        }
        // Builds the stable result directly: the even positions under key 0, then the odd ones
        // under key 1. Five rows give {0,0;0,2;0,4;1,1;1,3}.
        for (int key : {0, 1})
            for (int i = key; i < rows; i += 2)
                ascending += (ascending.size() > 1 ? ";" : "") + std::to_string(key) + "," + std::to_string(i);
        EXPECT_EQ(show(run("SORT", std::vector<Arg>{a(arr(static_cast<std::size_t>(rows), 2, data))})),
                  ascending + "}")
            << rows << " rows";
    }
}

TEST(DynamicSorting, Sortby) {
    // In the second case the keys 1, 1, 2 sorted downward put c first and leave a and b tied. The
    // next key, 2 against 1 sorted upward, then puts b before a. A key must match the sorted array
    // in length and direction.
    const Value names = col({txt("a"), txt("b"), txt("c")});
    check_calls({
        {"SORTBY", {a(names), a(grid(3, 1, {3, 1, 2}))}, "{\"b\";\"c\";\"a\"}"},
        {"SORTBY", {a(names), a(grid(3, 1, {1, 1, 2})), n(-1), a(grid(3, 1, {2, 1, 0}))}, "{\"c\";\"b\";\"a\"}"},
        {"SORTBY", {a(row({txt("a"), txt("b"), txt("c")})), a(grid(1, 3, {3, 1, 2}))}, "{\"b\",\"c\",\"a\"}"},
        // A 1 x 1 key against one row of three: row mode over a single line.
        {"SORTBY", {a(grid(1, 3, {3, 1, 2})), n(5)}, "{3,1,2}"},
        {"SORTBY", {a(names), a(grid(3, 1, {3, 1, 2})), n(2)}, "#VALUE!"},
        {"SORTBY", {a(names), a(grid(2, 1, {3, 1}))}, "#VALUE!"},
        {"SORTBY", {a(names), a(grid(3, 1, {3, 1, 2})), n(1), a(grid(1, 3, {1, 2, 3}))}, "#VALUE!"},
        {"SORTBY", {a(names), e(CellError::NA)}, "#N/A"},
        {"SORTBY", {a(names), a(grid(3, 1, {3, 1, 2})), s("x")}, "#VALUE!"},
    });
}

TEST(DynamicSorting, Unique) {
    // The first spelling of a repeated value is the one kept. The third argument keeps just the
    // values that occur once, so 1, 1, 2 leaves 2, and 1, 1 leaves nothing and gives #CALC!.
    // Blank, empty text, 0 and FALSE are four different values, while 0 and -0.0 are one.
    check_calls({
        {"UNIQUE", {a(col({txt("a"), txt("A"), txt("b")}))}, "{\"a\";\"b\"}"},
        {"UNIQUE", {a(grid(3, 1, {1, 1, 2})), b(false), b(true)}, "{2}"},
        {"UNIQUE", {a(grid(2, 1, {1, 1})), b(false), b(true)}, "#CALC!"},
        {"UNIQUE", {a(grid(2, 1, {1, 1.0000000000001}))}, "{1;1.0000000000001}"},
        {"UNIQUE", {a(col({blank(), txt(""), number(0), logical(false), blank()}))}, "{_;\"\";0;FALSE}"},
        {"UNIQUE", {a(col({number(0), number(-0.0), err(CellError::NA), err(CellError::NA), err(CellError::Div0)}))},
         "{0;#N/A;#DIV/0!}"},
        {"UNIQUE", {a(grid(1, 3, {1, 2, 1})), b(true)}, "{1,2}"},
        {"UNIQUE", {a(grid(3, 2, {1, 2, 1, 3, 1, 2}))}, "{1,2;1,3}"},
        // Full lower-casing, not ASCII only.
        {"UNIQUE", {a(col({txt("\xC3\x84pfel"), txt("\xC3\xA4PFEL")}))}, "{\"\xC3\x84pfel\"}"},
        // A text holding the byte that ends each piece: rows are the same
        // exactly when their key texts are.
        {"UNIQUE", {a(arr(2, 2, {txt("a\x01tb"), blank(), txt("a"), txt("b")}))}, "{\"a\x01tb\",_;\"a\",\"b\"}"},
        {"UNIQUE", {a(arr(2, 2, {txt("a\x01tb"), txt("c"), txt("a"), txt("b\x01tc")}))}, "{\"a\x01tb\",\"c\"}"},
        {"UNIQUE", {a(arr(2, 1, {Value::from(Array{1, 1, {txt("X")}}), txt("x")}))}, "{{\"X\"}}"},
        {"UNIQUE", {e(CellError::Num)}, "#NUM!"},
        {"UNIQUE", {a(grid(2, 1, {1, 1})), s("x")}, "#VALUE!"},
    });
}
