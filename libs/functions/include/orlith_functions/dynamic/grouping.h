#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// GROUPBY and PIVOTBY: the rows of a values array grouped by key fields, each
// group aggregated.
namespace orlith_functions::dynamic {

// The aggregations, by the numbers SUBTOTAL gives them.
enum class Agg : std::uint8_t { Sum, Average, Count, CountA, Max, Min, Product, Median, Stdev, StdevP, Var, VarP };

// The function argument: a number 1 to 12, or a name such as "sum",
// "_xlfn.SUM" or "STDEV.S"; anything else is #VALUE!, an error itself.
orlith_core::value::ErrorOr<Agg> parse_agg(const orlith_core::value::Value& function);

struct Prepared {
    std::vector<orlith_core::value::Value> field_headers;  // row fields first, then column fields
    std::vector<orlith_core::value::Value> value_headers;
    std::vector<std::size_t> rows;  // the data rows that take part, in order
    bool show_headers = false;
};

// Headers and data rows. field_headers: none to detect headers (first values
// row all text over a second that is not), else 0 to 3. A filter keeps the rows
// whose element at the same position is TRUE.
orlith_core::value::ErrorOr<Prepared> prepare(std::span<const orlith_core::value::Array* const> fields,
                                              const orlith_core::value::Array& values,
                                              std::optional<std::int64_t> field_headers,
                                              const orlith_core::value::Array* filter);

// One group's values of one column, in row order. Errors reach the result
// except for COUNT and COUNTA.
orlith_core::value::Value aggregate(Agg code, std::span<const orlith_core::value::Value> values);

struct DistinctKeys {
    std::vector<std::span<const orlith_core::value::Value>> keys;  // sorted; each the first line met
    std::vector<std::size_t> group;  // per listed row, its key's place in `keys`
};

// The distinct keys among the given lines of `fields`, sorted by key column |s|
// (descending when s < 0) then all columns ascending; s of 0 sorts by all.
DistinctKeys distinct_keys(const orlith_core::value::Array& fields, std::span<const std::size_t> rows,
                           std::int64_t s);

orlith_core::value::ErrorOr<orlith_core::value::Value> groupby(std::span<const Arg> args);
orlith_core::value::ErrorOr<orlith_core::value::Value> pivotby(std::span<const Arg> args);

}  // namespace orlith_functions::dynamic
