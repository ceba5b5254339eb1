/*
 * Declares the table that ties each worksheet function name of this family to its argument
 * handling, help text, argument limits, implementation and category. specs hands the table out as
 * a read-only view. When a row is run through call_lifted, the argument kinds decide whether an
 * array reaches the function whole or is split into one call per element, so changing a row's kind
 * changes what its function returns for arrays.
 */
#include <cstdint>

#include "info/rows.h"
#include "orlith_functions/info.h"

namespace orlith_functions::info {
namespace {

// For functions that must see an array as it is. AND has to fold a range into one answer, and TYPE
// could not report 64 if it were called element by element.
constexpr std::uint8_t K0[] = {WHOLE};
// For functions that work on one value. call_lifted calls them once per element, so ISNUMBER over
// a 3 x 1 array gives a 3 x 1 array of answers, although value_test itself looks only at a
// top-left value. The kind has no effect on rows that take no arguments, such as NA, since there
// is no array to split.
constexpr std::uint8_t K1[] = {LIFTED};
// Used as the upper argument limit of functions that accept an open-ended list, such as AND or
// SWITCH.
constexpr std::uint64_t OPEN = UINT64_MAX;

// Short names that keep the rows below compact. CHOOSE is the one row that spells its category
// out, because it is filed under Lookup although it is listed with the logical functions.
constexpr Category INF = Category::Information;
constexpr Category LOG = Category::Logical;
constexpr Category WEB = Category::Web;
constexpr Category CUBE = Category::Cube;

// The fields are positional: name, argument kinds, signature, description, least and greatest
// argument count, function, category. The two counts are both integers, so swapping them would
// still compile; IF has 2, 3 because its last argument is optional. The IS tests share the
// value_test template, each row naming its own predicate, so a new test needs only a predicate and
// a row. Functions that depend on an outside service keep their rows, pointing at always_na or
// always_value_error, so their names still resolve to an entry and give a fixed error.
constexpr FnSpec SPECS[] = {
    {"ISBLANK", K1, "ISBLANK(value)", "TRUE when the value refers to an empty cell.", 1, 1, value_test<is_blank>, INF},
    {"ISERR", K1, "ISERR(value)", "TRUE when the value is any error other than #N/A.", 1, 1, value_test<is_err>, INF},
    {"ISERROR", K1, "ISERROR(value)", "TRUE when the value is any error.", 1, 1, value_test<is_error>, INF},
    {"ISNA", K1, "ISNA(value)", "TRUE when the value is the #N/A error.", 1, 1, value_test<is_na>, INF},
    {"ISNUMBER", K1, "ISNUMBER(value)", "TRUE when the value is a number.", 1, 1, value_test<is_number>, INF},
    {"ISTEXT", K1, "ISTEXT(value)", "TRUE when the value is text.", 1, 1, value_test<is_text>, INF},
    {"ISNONTEXT", K1, "ISNONTEXT(value)", "TRUE when the value is anything other than text.", 1, 1,
     value_test<is_nontext>, INF},
    {"ISLOGICAL", K1, "ISLOGICAL(value)", "TRUE when the value is TRUE or FALSE.", 1, 1, value_test<is_logical>, INF},
    {"ISEVEN", K1, "ISEVEN(number)", "TRUE when the integer part of a number is even.", 1, 1, is_even, INF},
    {"ISODD", K1, "ISODD(number)", "TRUE when the integer part of a number is odd.", 1, 1, is_odd, INF},
    {"TYPE", K0, "TYPE(value)",
     "Returns a code for the kind of value: 1 number, 2 text, 4 logical, 16 error, 64 array.", 1, 1, type_code, INF},
    {"ERROR.TYPE", K1, "ERROR.TYPE(error_val)",
     "Returns the number identifying an error value, or #N/A if it is not an error.", 1, 1, error_type, INF},
    {"NA", K1, "NA()", "Returns the #N/A error value.", 0, 0, always_na, INF},
    {"N", K0, "N(value)", "Converts a value to a number: numbers stay, TRUE is 1, everything else is 0.", 1, 1,
     number_of, INF},
    {"INFO", K1, "INFO(type_text)", "Returns information about the operating environment.", 1, 1, environment_info,
     INF},
    {"AND", K0, "AND(logical1, [logical2], ...)", "TRUE when every argument is TRUE.", 1, OPEN, all_true, LOG},
    {"OR", K0, "OR(logical1, [logical2], ...)", "TRUE when at least one argument is TRUE.", 1, OPEN, any_true, LOG},
    {"XOR", K0, "XOR(logical1, [logical2], ...)", "TRUE when an odd number of arguments are TRUE.", 1, OPEN,
     odd_count_true, LOG},
    {"NOT", K1, "NOT(logical)", "Reverses a logical value.", 1, 1, negation, LOG},
    {"TRUE", K1, "TRUE()", "Returns the logical value TRUE.", 0, 0, true_value, LOG},
    {"FALSE", K1, "FALSE()", "Returns the logical value FALSE.", 0, 0, false_value, LOG},
    {"IF", K0, "IF(logical_test, [value_if_true], [value_if_false])",
     "Returns one value when a condition is TRUE and another when it is FALSE.", 2, 3, if_choice, LOG},
    {"IFS", K0, "IFS(logical_test1, value_if_true1, ...)",
     "Returns the value paired with the first condition that is TRUE.", 2, OPEN, ifs_choice, LOG},
    {"IFERROR", K0, "IFERROR(value, value_if_error)",
     "Returns a fallback when the value is an error, otherwise the value.", 2, 2, iferror_choice, LOG},
    {"IFNA", K0, "IFNA(value, value_if_na)", "Returns a fallback when the value is #N/A, otherwise the value.", 2, 2,
     ifna_choice, LOG},
    {"SWITCH", K0, "SWITCH(expression, value1, result1, [default_or_value2, result2], ...)",
     "Compares an expression with a list of values and returns the result paired with the first match.", 3, OPEN,
     switch_choice, LOG},
    {"CHOOSE", K0, "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from the list by its position.", 2,
     OPEN, choose_choice, Category::Lookup},
    {"HYPERLINK", K1, "HYPERLINK(link_location, [friendly_name])",
     "Creates a link; the cell shows the friendly name, or the link itself.", 1, 2, hyperlink, INF},
    {"ENCODEURL", K1, "ENCODEURL(text)", "Percent-encodes text for use in a URL.", 1, 1, encode_url, WEB},
    {"WEBSERVICE", K1, "WEBSERVICE(url)", "Fetches data from a web service (not available; returns #VALUE!).", 1, 1,
     always_value_error, WEB},
    {"FILTERXML", K1, "FILTERXML(xml, xpath)",
     "Extracts data from XML with an XPath (not available; returns #VALUE!).", 2, 2, always_value_error, WEB},
    {"CUBEKPIMEMBER", K0, "CUBEKPIMEMBER(connection, kpi_name, kpi_property, [caption])",
     "Returns a key performance indicator property from a cube (no cube connections; #N/A).", 3, 4, always_na, CUBE},
    {"CUBEMEMBER", K0, "CUBEMEMBER(connection, member_expression, [caption])",
     "Returns a member or tuple from a cube (no cube connections; #N/A).", 2, 3, always_na, CUBE},
    {"CUBEMEMBERPROPERTY", K0, "CUBEMEMBERPROPERTY(connection, member_expression, property)",
     "Returns a property of a cube member (no cube connections; #N/A).", 3, 3, always_na, CUBE},
    {"CUBERANKEDMEMBER", K0, "CUBERANKEDMEMBER(connection, set_expression, rank, [caption])",
     "Returns the nth member of a cube set (no cube connections; #N/A).", 3, 4, always_na, CUBE},
    {"CUBESET", K0, "CUBESET(connection, set_expression, [caption], [sort_order], [sort_by])",
     "Defines a set of cube members (no cube connections; #N/A).", 2, 5, always_na, CUBE},
    {"CUBESETCOUNT", K0, "CUBESETCOUNT(set)", "Counts the items in a cube set (no cube connections; #N/A).", 1, 1,
     always_na, CUBE},
    {"CUBEVALUE", K0, "CUBEVALUE(connection, [member_expression1], ...)",
     "Returns an aggregated value from a cube (no cube connections; #N/A).", 1, OPEN, always_na, CUBE},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run
// and callers need not copy it.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::info
