/*
 * Checks GROUPBY and PIVOTBY, from the key that decides which rows belong together to the layout
 * of headers, totals and sorting. The key test calls row_key directly; the others run tables of
 * calls and compare the printed arrays. In those tables arguments are positional, so a skipped one
 * is passed as a written blank to reach those after it.
 */
#include <gtest/gtest.h>

#include "orlith_functions/dynamic/row_key.h"
#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

Arg a(Value v) { return written(std::move(v)); }
const Arg omitted = written(blank());

}  // namespace

// The key text of a row decides sameness; its hash and comparison never build it.
TEST(DynamicGrouping, RowKeyText) {
    // Covers each kind of value once. Negative zero must share the key of 0, upper case folds to
    // lower beyond ASCII too, and a 1 by 1 array counts as its single element.
    const std::vector<Value> row = {number(1), number(-0.0), txt("\xC3\x84" "b"), logical(true), err(CellError::NA),
                                    blank(), Value::from(Array{1, 1, {number(2)}})};
    // A letter marks the kind, so the number 1 and the text 1 stay apart, and a \x01 byte closes
    // each value. Numbers appear as the decimal value of their 64 bits, which is
    // 4607182418800017408 for 1.0. The literals are split because a following b or e would be read
    // as part of the hex escape.
    EXPECT_EQ(orlith_functions::dynamic::row_key(row),
              "n4607182418800017408\x01n0\x01t\xC3\xA4" "b\x01" "btrue\x01x7\x01" "e\x01n4611686018427387904\x01");
}

TEST(DynamicGrouping, GroupbyKeysAndFunctions) {
    const Arg letters = a(col({txt("a"), txt("A"), txt("b")}));
    const Arg amounts = a(grid(3, 1, {1, 2, 3}));
    // The function may be given by name, in any case, with spaces around it or the _xlfn. prefix,
    // or by number, 9 being SUM. An array of numbers supplies its first: 4 is MAX, giving 2 and 3.
    // The STDEV.P total is taken over the values 1, 2, 3 themselves, not over the two group
    // results.
    check_calls({
        // a and A are one group, shown as met first.
        {"GROUPBY", {letters, amounts, s("SUM")}, "{\"a\",3;\"b\",3;\"Total\",6}"},
        // Bit-for-bit keys: 0.1 + 0.2 is not 0.3; the two sort as equal and keep their order.
        {"GROUPBY",
         {a(grid(2, 1, {0.1 + 0.2, 0.3})), a(grid(2, 1, {1, 2})), s("SUM")},
         "{0.30000000000000004,1;0.3,2;\"Total\",3}"},
        {"GROUPBY", {letters, amounts, n(9)}, "{\"a\",3;\"b\",3;\"Total\",6}"},
        {"GROUPBY", {letters, amounts, s(" sum ")}, "{\"a\",3;\"b\",3;\"Total\",6}"},
        {"GROUPBY", {letters, amounts, s("_xlfn.SUM")}, "{\"a\",3;\"b\",3;\"Total\",6}"},
        {"GROUPBY", {letters, amounts, a(grid(1, 2, {4, 5}))}, "{\"a\",2;\"b\",3;\"Total\",3}"},
        {"GROUPBY", {letters, amounts, s("stdev.p")}, "{\"a\",0.5;\"b\",0;\"Total\",0.816496580927726}"},
        {"GROUPBY", {letters, amounts, n(13)}, "#VALUE!"},
        {"GROUPBY", {letters, amounts, s("SUMX")}, "#VALUE!"},
        {"GROUPBY", {letters, amounts, b(true)}, "#VALUE!"},
        {"GROUPBY", {letters, amounts, e(CellError::Name)}, "#NAME?"},
        {"GROUPBY", {e(CellError::Ref), amounts, s("SUM")}, "#REF!"},
        {"GROUPBY", {letters, a(grid(2, 1, {1, 2})), s("SUM")}, "#VALUE!"},
        {"GROUPBY", {letters, amounts, s("SUM"), n(1e16)}, "#NUM!"},
    });
}

TEST(DynamicGrouping, GroupbyAggregates) {
    const Arg keys = a(col({txt("a"), txt("b"), txt("a"), txt("b")}));
    // Group a gets 2 and #N/A, group b gets text and a blank, so b has no numbers at all.
    const Arg mixed = a(col({number(2), txt("x"), err(CellError::NA), blank()}));
    // Without numbers, AVERAGE gives #DIV/0! but PRODUCT and MAX give 0. The MAX total of -1 shows
    // that totals go back to the source rows: taken from the group results it would be 0. Likewise
    // VAR.S fails for groups of one value while its total over 1 and 2 is 0.5.
    check_calls({
        // An error reaches only the cells whose aggregate meets it.
        {"GROUPBY", {keys, mixed, s("AVERAGE")}, "{\"a\",#N/A;\"b\",#DIV/0!;\"Total\",#N/A}"},
        {"GROUPBY", {keys, mixed, s("COUNT")}, "{\"a\",1;\"b\",0;\"Total\",1}"},
        {"GROUPBY", {keys, mixed, s("COUNTA")}, "{\"a\",2;\"b\",1;\"Total\",3}"},
        {"GROUPBY", {keys, a(grid(4, 1, {3, 5, 1, 4})), s("MEDIAN")}, "{\"a\",2;\"b\",4.5;\"Total\",3.5}"},
        {"GROUPBY", {keys, a(grid(4, 1, {3, 5, 1, 4})), s("VAR")}, "{\"a\",2;\"b\",0.5;\"Total\",2.9166666666666665}"},
        {"GROUPBY",
         {keys, a(col({number(3), txt("x"), number(1), txt("y")})), s("PRODUCT")},
         "{\"a\",3;\"b\",0;\"Total\",3}"},
        {"GROUPBY",
         {keys, a(col({number(-3), txt("x"), number(-1), txt("y")})), s("MAX")},
         "{\"a\",-1;\"b\",0;\"Total\",-1}"},
        {"GROUPBY",
         {keys, a(grid(4, 1, {3, 5, 1, 4})), s("STDEV")},
         "{\"a\",1.4142135623730951;\"b\",0.7071067811865476;\"Total\",1.707825127659933}"},
        {"GROUPBY",
         {a(col({txt("a"), txt("b")})), a(grid(2, 1, {1, 2})), s("VAR.S")},
         "{\"a\",#DIV/0!;\"b\",#DIV/0!;\"Total\",0.5}"},
    });
}

TEST(DynamicGrouping, GroupbyLayout) {
    const Arg keys = a(col({txt("Key"), txt("b"), txt("a")}));
    const Arg amounts = a(col({txt("Amt"), number(1), number(2)}));
    // Two key columns and one values column give a three-column result, so sort index 3 means the
    // aggregate.
    const Arg pairs =
        a(arr(4, 2, {txt("a"), number(1), txt("b"), number(2), txt("a"), number(2), txt("c"), number(1)}));
    const Arg four = a(grid(4, 1, {1, 2, 3, 4}));
    // After the function come field_headers, the total setting, the sort order and the filter.
    // With field_headers 0 the header row is grouped as data, and its text amount sums to 0; 1
    // drops it, and 2 invents names. A total of -1 goes on top and 0 leaves it out. Sort index -4
    // points past the last column and leaves the keys ascending.
    check_calls({
        // A text row over numbers is a header row, shown when field_headers is omitted.
        {"GROUPBY", {keys, amounts, s("SUM")}, "{\"Key\",\"Amt\";\"a\",2;\"b\",1;\"Total\",3}"},
        {"GROUPBY", {keys, amounts, s("SUM"), n(1)}, "{\"a\",2;\"b\",1;\"Total\",3}"},
        {"GROUPBY", {keys, amounts, s("SUM"), n(0)}, "{\"a\",2;\"b\",1;\"Key\",0;\"Total\",3}"},
        {"GROUPBY",
         {a(col({txt("b"), txt("a")})), a(grid(2, 1, {1, 2})), s("SUM"), n(2)},
         "{\"Field 1\",\"Value 1\";\"a\",2;\"b\",1;\"Total\",3}"},
        {"GROUPBY", {keys, amounts, s("SUM"), n(4)}, "#VALUE!"},
        {"GROUPBY", {keys, amounts, s("SUM"), omitted, n(-1)}, "{\"Key\",\"Amt\";\"Total\",3;\"a\",2;\"b\",1}"},
        {"GROUPBY", {keys, amounts, s("SUM"), omitted, n(0)}, "{\"Key\",\"Amt\";\"a\",2;\"b\",1}"},
        {"GROUPBY", {keys, amounts, s("SUM"), omitted, n(2)}, "{\"Key\",\"Amt\";\"a\",2;\"b\",1;\"Total\",3}"},
        {"GROUPBY",
         {keys, amounts, s("SUM"), omitted, omitted, n(-1)},
         "{\"Key\",\"Amt\";\"b\",1;\"a\",2;\"Total\",3}"},
        // By the second key descending, ties by both keys ascending.
        {"GROUPBY", {pairs, four, s("SUM"), omitted, n(0), n(-2)}, "{\"a\",2,3;\"b\",2,2;\"a\",1,1;\"c\",1,4}"},
        // Beyond the keys: by the aggregate.
        {"GROUPBY",
         {pairs, a(grid(4, 1, {5, 2, 9, 1})), s("SUM"), omitted, n(0), n(3)},
         "{\"c\",1,1;\"b\",2,2;\"a\",1,5;\"a\",2,9}"},
        {"GROUPBY",
         {pairs, a(col({number(5), blank(), number(9), number(1)})), s("MAX"), omitted, n(0), n(3)},
         "{\"b\",2,0;\"c\",1,1;\"a\",1,5;\"a\",2,9}"},
        {"GROUPBY",
         {pairs, a(grid(4, 1, {5, 2, 9, 1})), s("SUM"), omitted, n(0), n(-4)},
         "{\"a\",1,5;\"a\",2,9;\"b\",2,2;\"c\",1,1}"},
        // Filters: TRUE, blank, FALSE keeps the first data row only.
        {"GROUPBY",
         {a(col({txt("a"), txt("b"), txt("c")})), a(grid(3, 1, {1, 2, 3})), s("SUM"), omitted, omitted, omitted,
          a(col({logical(true), blank(), logical(false)}))},
         "{\"a\",1;\"Total\",1}"},
        {"GROUPBY",
         {a(col({txt("a"), txt("b")})), a(grid(2, 1, {1, 2})), s("SUM"), omitted, omitted, omitted,
          a(col({number(2)}))},
         "{\"a\",1;\"Total\",1}"},
        {"GROUPBY",
         {a(col({txt("a"), txt("b")})), a(grid(2, 1, {1, 2})), s("SUM"), omitted, omitted, omitted,
          a(col({logical(true), txt("x")}))},
         "#VALUE!"},
        {"GROUPBY",
         {a(col({txt("a"), txt("b")})), a(grid(2, 1, {1, 2})), s("SUM"), omitted, omitted, omitted, e(CellError::NA)},
         "#N/A"},
        // Nothing to show at all.
        {"GROUPBY", {a(col({txt("Key")})), a(col({txt("Amt")})), s("SUM"), n(1), n(0)}, "#CALC!"},
    });
}

TEST(DynamicGrouping, Pivotby) {
    const Arg rows = a(col({txt("a"), txt("a"), txt("b")}));
    const Arg cols = a(col({txt("x"), txt("y"), txt("x")}));
    // Row total, row sort, column total and column sort follow field_headers in that order; with
    // -1 for all four, totals come first and both axes run backwards. When headers are detected,
    // the values header is repeated under each column key and the total. Row, column and value
    // inputs must have equally many rows.
    check_calls({
        // A pair without data shows blanks, not 0.
        {"PIVOTBY",
         {rows, cols, a(grid(3, 1, {1, 2, 3})), s("SUM")},
         "{_,\"x\",\"y\",\"Total\";\"a\",1,2,3;\"b\",3,_,3;\"Total\",4,2,6}"},
        // Two values columns: a value-header row even with field_headers 0.
        {"PIVOTBY",
         {rows, cols, a(grid(3, 2, {1, 10, 2, 20, 3, 30})), s("SUM"), n(0), n(0), omitted, n(0)},
         "{_,\"x\",\"x\",\"y\",\"y\";_,\"Value 1\",\"Value 2\",\"Value 1\",\"Value 2\";"
         "\"a\",1,10,2,20;\"b\",3,30,_,_}"},
        {"PIVOTBY",
         {rows, cols, a(grid(3, 1, {1, 2, 3})), s("SUM"), omitted, n(-1), n(-1), n(-1), n(-1)},
         "{_,\"Total\",\"y\",\"x\";\"Total\",6,2,4;\"b\",3,_,3;\"a\",3,2,1}"},
        {"PIVOTBY",
         {a(col({txt("K"), txt("a"), txt("b")})), a(col({txt("C"), txt("x"), txt("y")})),
          a(col({txt("V"), number(1), number(2)})), s("COUNT")},
         "{_,\"x\",\"y\",\"Total\";\"K\",\"V\",\"V\",\"V\";\"a\",1,_,1;\"b\",_,1,1;\"Total\",1,1,2}"},
        {"PIVOTBY", {rows, a(col({txt("x"), txt("y")})), a(grid(3, 1, {1, 2, 3})), s("SUM")}, "#VALUE!"},
        {"PIVOTBY", {rows, e(CellError::Div0), a(grid(3, 1, {1, 2, 3})), s("SUM")}, "#DIV/0!"},
        {"PIVOTBY", {rows, cols, a(grid(3, 1, {1, 2, 3})), s("SUMX")}, "#VALUE!"},
    });
}
