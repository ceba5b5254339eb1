/*
 * Holds the table that describes the lookup functions to the rest of the library, tying each name
 * to its argument kinds, help texts, argument limits and implementation. specs hands the table out
 * as a span. The limits and kinds must agree with what the implementations read from their
 * arguments.
 */
#include <cstdint>

#include "lookup/rows.h"
#include "orlith_functions/lookup_family.h"

namespace orlith_functions::lookup_family {
namespace {

// Kinds go by argument position. Here the table is WHOLE because vh_lookup reads args[1] as an
// array, while it reads the other three as single values.
constexpr std::uint8_t K_VH[] = {LIFTED, WHOLE, LIFTED, LIFTED};
constexpr std::uint8_t K_LOOKUP[] = {LIFTED, WHOLE, WHOLE};
constexpr std::uint8_t K_MATCH[] = {LIFTED, WHOLE, LIFTED};
constexpr std::uint8_t K_XLOOKUP[] = {LIFTED, WHOLE, WHOLE, WHOLE, WHOLE, WHOLE};
constexpr std::uint8_t K_XMATCH[] = {LIFTED, WHOLE, LIFTED, LIFTED};
constexpr std::uint8_t K_INDEX[] = {WHOLE, LIFTED, LIFTED, LIFTED};
constexpr std::uint8_t K0[] = {WHOLE};
constexpr std::uint8_t K1[] = {LIFTED};

constexpr Category LK = Category::Lookup;

// The two numbers are the least and the greatest argument count: XLOOKUP has three required and
// three bracketed arguments, so 3 and 6. The minimum matters, as xlookup_body reads args[2]
// without checking that it exists.
constexpr FnSpec SPECS[] = {
    {"VLOOKUP", K_VH, "VLOOKUP(lookup_value, table_array, col_index_num, [range_lookup])",
     "Finds a value in the first column of a table and returns the value in the same row of another column.", 3, 4,
     vlookup, LK},
    {"HLOOKUP", K_VH, "HLOOKUP(lookup_value, table_array, row_index_num, [range_lookup])",
     "Finds a value in the first row of a table and returns the value in the same column of another row.", 3, 4,
     hlookup, LK},
    {"LOOKUP", K_LOOKUP, "LOOKUP(lookup_value, lookup_vector, [result_vector])",
     "Approximate lookup in a sorted vector or the first row/column of an array.", 2, 3, lookup_vector, LK},
    {"MATCH", K_MATCH, "MATCH(lookup_value, lookup_array, [match_type])",
     "Returns the 1-based position of a value in a row or column.", 2, 3, match, LK},
    {"XLOOKUP", K_XLOOKUP,
     "XLOOKUP(lookup_value, lookup_array, return_array, [if_not_found], [match_mode], [search_mode])",
     "Searches a row or column and returns the matching item, row or column from another array.", 3, 6, xlookup,
     LK},
    {"XMATCH", K_XMATCH, "XMATCH(lookup_value, lookup_array, [match_mode], [search_mode])",
     "Returns the position of a value in a row or column with flexible match and search modes.", 2, 4, xmatch, LK},
    {"INDEX", K_INDEX, "INDEX(array, row_num, [column_num], [area_num])",
     "Returns the element, row or column of an array at the given position.", 2, 4, index, LK},
    {"ROWS", K0, "ROWS(array)", "Counts the rows in an array or range.", 1, 1, rows, LK},
    {"COLUMNS", K0, "COLUMNS(array)", "Counts the columns in an array or range.", 1, 1, columns, LK},
    {"TRANSPOSE", K0, "TRANSPOSE(array)", "Swaps the rows and columns of an array.", 1, 1, transpose, LK},
    {"ADDRESS", K1, "ADDRESS(row_num, column_num, [abs_num], [a1], [sheet_text])",
     "Builds a cell address as text from row and column numbers.", 2, 5, address, LK},
};

}  // namespace

// The table has static storage, so the span stays valid, and its length follows the number of
// rows.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::lookup_family
