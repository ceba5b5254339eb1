/*
 * Checks the helpers that build arrays from rows and read whole numbers from arguments, then
 * checks through TOCOL and SORT how an array with too few cells is read. The two local functions
 * turn a helper's result into one string. Values, errors and absence can then share the same table
 * of actual and expected text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_functions/dynamic/helpers.h"
#include "rows.h"

using namespace test;
using namespace test::given;
namespace dyn = orlith_functions::dynamic;

namespace {

// The separator goes in once out holds more than the opening bracket, so an empty list gives [].
std::string show_list(const ErrorOr<std::vector<std::int64_t>>& r) {
    if (!r) return std::string(r.error().literal());
    std::string out = "[";
    for (const std::int64_t x : r.value()) out += (out.size() > 1 ? " " : "") + std::to_string(x);
    return out + "]";
}

// Keeps "absent" apart from 0: an omitted argument or an index past the last argument is absent,
// while a blank cell counts as 0.
std::string show_count(std::vector<Arg> args, std::size_t i) {
    const ErrorOr<std::optional<std::int64_t>> r = dyn::opt_count(args, i);
    if (!r) return std::string(r.error().literal());
    return r.value() ? std::to_string(*r.value()) : "absent";
}

}  // namespace

TEST(DynamicHelpers, FromRowsPadsShortRowsAndRefusesEmptyOnes) {
    // The longest row sets the width, so the first row gets two fill cells and the third gets one.
    const std::vector<dyn::Line> ragged = {{number(1)}, {number(1), number(2), number(3)}, {number(4), number(5)}};
    expect_outcomes({
        {show(dyn::from_rows(ragged, err(CellError::NA))), "{1,#N/A,#N/A;1,2,3;4,5,#N/A}"},
        {show(dyn::from_rows({}, blank())), "#CALC!"},
        {show(dyn::from_rows({{}, {}}, blank())), "#CALC!"},
    });
}

TEST(DynamicHelpers, IntListAndOptCountReadWholeNumbers) {
    // Fractions are cut toward zero, so -1.9 reads as -1. Both helpers refuse 1e16, but int_list
    // reports #VALUE! and opt_count #NUM!.
    expect_outcomes({
        {show_list(dyn::int_list(written(row({number(1), txt("2"), logical(true)})))), "[1 2 1]"},
        {show_list(dyn::int_list(written(row({number(1), txt("2"), logical(true), txt("abc")})))), "#VALUE!"},
        {show_list(dyn::int_list(written(row({number(1.9), number(-1.9)})))), "[1 -1]"},
        {show_list(dyn::int_list(n(1e16))), "#VALUE!"},
        {show_list(dyn::int_list(written(row({number(1), err(CellError::NA)})))), "#N/A"},
        {show_count({n(1), n(1e16)}, 1), "#NUM!"},
        {show_count({n(1), n(-2.7)}, 1), "-2"},
        {show_count({n(1), written(blank())}, 1), "absent"},
        {show_count({n(1)}, 1), "absent"},
        {show_count({n(1), from_cells(blank())}, 1), "0"},
        {show_count({n(1), s("x")}, 1), "#VALUE!"},
    });
}

// Arrays read from a document may lack cells; they read as blanks, never past the end.
TEST(DynamicHelpers, ShortArraysReadMissingCellsAsBlanks) {
    // Declared as 2 by 2 but given three cells, so the second row lacks its last one.
    const Value torn = Value::from(Array{2, 2, {number(3), number(1), number(2)}});
    check_calls({
        {"TOCOL", {written(torn)}, "{3;1;2;_}"},
        {"SORT", {written(torn)}, "{2,_;3,1}"},
    });
}
