/*
 * Publishes the dynamic array functions as a table of specs. Each entry ties a function's name,
 * help text and argument limits to a small wrapper with one common signature. The wrapper calls
 * the real implementation, adding a fixed flag where two functions share one, and passes the
 * outcome through finish to get a plain Value. specs hands the table out.
 */
#include <cstdint>

#include "orlith_functions/dynamic.h"
#include "orlith_functions/dynamic/cutting.h"
#include "orlith_functions/dynamic/filter.h"
#include "orlith_functions/dynamic/generators.h"
#include "orlith_functions/dynamic/grouping.h"
#include "orlith_functions/dynamic/sorting.h"
#include "orlith_functions/dynamic/stacking.h"
#include "orlith_functions/util.h"

namespace orlith_functions::dynamic {
namespace {

using orlith_core::value::ErrorOr;
using orlith_core::value::Value;
using util::finish;

using Args = std::span<const Arg>;

// A row or column of the kept elements; #CALC! when none are left.
ErrorOr<Value> flat(Args args, bool as_row) {
    // The arguments go through unchanged, so the ignore and scan options mean the same for TOROW
    // and TOCOL; only the final shape differs.
    ErrorOr<std::vector<Value>> kept = flat_filtered(args);
    if (!kept) return kept.error();
    // The count is taken before the vector is moved, because the order in which call arguments are
    // evaluated is not fixed.
    const std::size_t n = kept.value().size();
    return as_row ? util::array_val(1, n, std::move(kept).value()) : util::array_val(n, 1, std::move(kept).value());
}

// The wrappers share one signature so that they fit the same slot in SPECS. The implementations
// report failure as an ErrorOr, which finish turns into the single Value a wrapper must return.
Value w_filter(Args args, Ctx&) { return finish(filter(args)); }
Value w_sort(Args args, Ctx&) { return finish(sort(args)); }
Value w_sortby(Args args, Ctx&) { return finish(sortby(args)); }
Value w_unique(Args args, Ctx&) { return finish(unique(args)); }
Value w_sequence(Args args, Ctx&) { return finish(sequence(args)); }
// The one wrapper that passes its context on; the others leave it unnamed because their results
// come from the arguments alone.
Value w_randarray(Args args, Ctx& ctx) { return finish(randarray(args, ctx)); }
Value w_vstack(Args args, Ctx&) { return finish(vstack(args)); }
Value w_hstack(Args args, Ctx&) { return finish(hstack(args)); }
Value w_torow(Args args, Ctx&) { return finish(flat(args, true)); }
Value w_tocol(Args args, Ctx&) { return finish(flat(args, false)); }
// WRAPROWS and WRAPCOLS share wrap, and the flag picks rows or columns. Swapping the two flags
// would still compile, so check them against the name when editing.
Value w_wraprows(Args args, Ctx&) { return finish(wrap(args, true)); }
Value w_wrapcols(Args args, Ctx&) { return finish(wrap(args, false)); }
// Here the flag chooses between keeping and removing lines, not between rows and columns.
Value w_take(Args args, Ctx&) { return finish(take_drop(args, true)); }
Value w_drop(Args args, Ctx&) { return finish(take_drop(args, false)); }
// The flag is true for rows and false for columns, as in the wrap pair.
Value w_chooserows(Args args, Ctx&) { return finish(choose_lines(args, true)); }
Value w_choosecols(Args args, Ctx&) { return finish(choose_lines(args, false)); }
Value w_expand(Args args, Ctx&) { return finish(expand(args)); }
Value w_groupby(Args args, Ctx&) { return finish(groupby(args)); }
Value w_pivotby(Args args, Ctx&) { return finish(pivotby(args)); }

// Stands as the upper argument limit of functions that take a repeating list, such as VSTACK or
// SORTBY, so no real call can exceed it.
constexpr std::uint64_t OPEN = UINT64_MAX;
// Every entry below uses this same one-element list.
constexpr std::uint8_t K0[] = {WHOLE};
constexpr Category LK = Category::Lookup;
constexpr Category MT = Category::MathTrig;

// An entry gives the name, K0, the call form, the description, the least and greatest argument
// counts, the wrapper and the category. Keep the counts in step with the call form: SORT has one
// required and three optional arguments, hence 1 and 4, and PIVOTBY has four required and seven
// optional, hence 4 and 11. RANDARRAY alone sets the trailing flag. A new function needs both a
// wrapper above and an entry here.
constexpr FnSpec SPECS[] = {
    {"FILTER", K0, "FILTER(array, include, [if_empty])",
     "Keeps the rows or columns of an array whose include flag is TRUE.", 2, 3, w_filter, LK},
    {"SORT", K0, "SORT(array, [sort_index], [sort_order], [by_col])",
     "Sorts the rows (or columns) of an array by one or more of its columns.", 1, 4, w_sort, LK},
    {"SORTBY", K0, "SORTBY(array, by_array1, [sort_order1], ...)",
     "Sorts an array by the values of other arrays of matching size.", 2, OPEN, w_sortby, LK},
    {"UNIQUE", K0, "UNIQUE(array, [by_col], [exactly_once])", "Returns the distinct rows or columns of an array.", 1,
     3, w_unique, LK},
    {"SEQUENCE", K0, "SEQUENCE(rows, [columns], [start], [step])", "Builds an array of evenly stepped numbers.", 1, 4,
     w_sequence, MT},
    {"RANDARRAY", K0, "RANDARRAY([rows], [columns], [min], [max], [whole_number])",
     "Builds an array of random numbers in a range.", 0, 5, w_randarray, MT, true},
    {"VSTACK", K0, "VSTACK(array1, [array2], ...)", "Stacks arrays on top of each other.", 1, OPEN, w_vstack, LK},
    {"HSTACK", K0, "HSTACK(array1, [array2], ...)", "Places arrays side by side.", 1, OPEN, w_hstack, LK},
    {"TOROW", K0, "TOROW(array, [ignore], [scan_by_column])",
     "Flattens an array into a single row, optionally skipping blanks or errors.", 1, 3, w_torow, LK},
    {"TOCOL", K0, "TOCOL(array, [ignore], [scan_by_column])",
     "Flattens an array into a single column, optionally skipping blanks or errors.", 1, 3, w_tocol, LK},
    {"WRAPROWS", K0, "WRAPROWS(vector, wrap_count, [pad_with])",
     "Breaks a row or column into rows of the given length.", 2, 3, w_wraprows, LK},
    {"WRAPCOLS", K0, "WRAPCOLS(vector, wrap_count, [pad_with])",
     "Breaks a row or column into columns of the given length.", 2, 3, w_wrapcols, LK},
    {"TAKE", K0, "TAKE(array, rows, [columns])", "Keeps rows or columns from the start (or end) of an array.", 2, 3,
     w_take, LK},
    {"DROP", K0, "DROP(array, rows, [columns])", "Removes rows or columns from the start (or end) of an array.", 2, 3,
     w_drop, LK},
    {"CHOOSEROWS", K0, "CHOOSEROWS(array, row_num1, [row_num2], ...)",
     "Picks rows of an array by position (negative counts from the end).", 2, OPEN, w_chooserows, LK},
    {"CHOOSECOLS", K0, "CHOOSECOLS(array, col_num1, [col_num2], ...)",
     "Picks columns of an array by position (negative counts from the end).", 2, OPEN, w_choosecols, LK},
    {"EXPAND", K0, "EXPAND(array, rows, [columns], [pad_with])",
     "Grows an array to the given size, filling new cells with a pad value.", 2, 4, w_expand, LK},
    {"GROUPBY", K0,
     "GROUPBY(row_fields, values, function, [field_headers], [total_depth], [sort_order], [filter_array], "
     "[field_relationship])",
     "Groups rows by key fields and aggregates the values of each group.", 3, 8, w_groupby, LK},
    {"PIVOTBY", K0,
     "PIVOTBY(row_fields, col_fields, values, function, [field_headers], [row_total_depth], [row_sort_order], "
     "[col_total_depth], [col_sort_order], [filter_array], [relative_to])",
     "Builds a summary table grouping values by row and column fields.", 4, 11, w_pivotby, LK},
};

}  // namespace

// The span points into a constant with static storage, so callers can keep it for the life of the
// program without copying the entries.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::dynamic
