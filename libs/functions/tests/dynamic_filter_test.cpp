/*
 * Checks which rows or columns FILTER keeps and what it returns when none are left. The shape of
 * the flags picks the axis: a column of flags selects rows, a row of flags selects columns.
 */
#include <gtest/gtest.h>

#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

Arg a(Value v) { return written(std::move(v)); }

}  // namespace

TEST(DynamicFilter, KeepsRowsOrColumnsByFlag) {
    const Value three = grid(3, 1, {1, 2, 3});
    const Value falses = col({logical(false), logical(false), logical(false)});
    // Nonzero numbers count as true and blanks as false, but text is refused even when it reads
    // TRUE. With nothing kept, a blank cell as fallback is returned as a blank, while a blank
    // written in the call counts as no fallback and gives #CALC!.
    check_calls({
        {"FILTER", {a(three), a(col({logical(true), logical(false), logical(true)}))}, "{1;3}"},
        {"FILTER", {a(grid(1, 3, {1, 2, 3})), a(grid(1, 3, {1, 0, 2}))}, "{1,3}"},
        {"FILTER", {a(grid(2, 2, {1, 2, 3, 4})), a(grid(2, 1, {0, 1}))}, "{3,4}"},
        {"FILTER", {a(grid(1, 3, {1, 2, 3})), b(true)}, "{1,2,3}"},
        {"FILTER", {a(grid(1, 3, {1, 2, 3})), b(false)}, "#CALC!"},
        {"FILTER", {a(grid(2, 1, {1, 2})), a(row({logical(true), logical(false)}))}, "#VALUE!"},
        {"FILTER", {a(three), a(col({logical(true), blank(), logical(true)}))}, "{1;3}"},
        {"FILTER", {a(three), a(col({logical(true), txt("TRUE"), logical(true)}))}, "#VALUE!"},
        {"FILTER", {a(three), a(col({logical(true), logical(false), err(CellError::NA)}))}, "#N/A"},
        {"FILTER", {a(three), a(falses)}, "#CALC!"},
        {"FILTER", {a(three), a(falses), s("none")}, "\"none\""},
        {"FILTER", {a(three), a(falses), a(grid(1, 2, {0, 0}))}, "{0,0}"},
        {"FILTER", {a(three), a(falses), from_cells(blank())}, "_"},
        {"FILTER", {a(three), a(falses), written(blank())}, "#CALC!"},
        {"FILTER", {a(col({err(CellError::Div0), number(2)})), a(col({logical(true), logical(false)}))}, "{#DIV/0!}"},
        {"FILTER", {e(CellError::Ref), b(true)}, "#REF!"},
        {"FILTER", {a(three), e(CellError::Name)}, "#NAME?"},
    });
}
