/*
 * Groups data rows by their key columns, aggregates the value columns within each group and lays
 * out the result with optional headers and a total. Arguments are read in order, so the first bad
 * one decides the error. prepare settles which rows are data, distinct_keys numbers their groups,
 * and Members gathers each group's rows for aggregate_columns. The finished lines go to from_rows.
 */
#include <cstdint>
#include <numeric>
#include <optional>

#include "dynamic/groups.h"
#include "orlith_core/compare.h"
#include "orlith_functions/dynamic/grouping.h"
#include "orlith_functions/dynamic/helpers.h"
#include "orlith_functions/dynamic/sorting.h"

namespace orlith_functions::dynamic {
namespace {

// Unsigned negation keeps the smallest int64 from overflowing.
std::uint64_t magnitude(std::int64_t x) noexcept {
    return x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
}

}  // namespace

ErrorOr<Value> groupby(std::span<const Arg> args) {
    const ErrorOr<Source> fields = array_arg(args, 0);
    if (!fields) return fields.error();
    const ErrorOr<Source> values = array_arg(args, 1);
    if (!values) return values.error();
    if (args.size() < 3) return CellError::Value;
    const ErrorOr<Agg> code = parse_agg(args[2].value);
    if (!code) return code.error();
    const ErrorOr<std::optional<std::int64_t>> field_headers = opt_count(args, 3);
    if (!field_headers) return field_headers.error();
    const ErrorOr<std::optional<std::int64_t>> total_depth = opt_count(args, 4);
    if (!total_depth) return total_depth.error();
    const ErrorOr<std::optional<std::int64_t>> sort_order = opt_count(args, 5);
    if (!sort_order) return sort_order.error();
    const ErrorOr<std::optional<Source>> filter = opt_arr(args, 6);
    if (!filter) return filter.error();

    const Array& keys = *fields.value();
    const Array& data = *values.value();
    const Array* const field_arrays[] = {&keys};
    // The filter pointer leads into the optional Source above, or is null when no filter was
    // given.
    const ErrorOr<Prepared> prepared =
        prepare(field_arrays, data, field_headers.value(), filter.value() ? &**filter.value() : nullptr);
    if (!prepared) return prepared.error();
    const Prepared& p = prepared.value();

    const std::size_t k = keys.cols;
    const std::int64_t s = sort_order.value().value_or(1);
    // A sort number past the key columns means an aggregate column. With k = 2, s = -3 sorts by
    // the first aggregate, descending. The aggregates do not exist yet, so distinct_keys gets 0
    // and the sort waits until the lines are built.
    const bool by_aggregate = magnitude(s) > k;
    const DistinctKeys distinct = distinct_keys(keys, p.rows, by_aggregate ? 0 : s);
    const Members members(p.rows, distinct.group, distinct.keys.size());

    std::vector<Line> groups;
    groups.reserve(distinct.keys.size());
    for (std::size_t g = 0; g < distinct.keys.size(); ++g) {
        // A line is the key cells followed by the aggregates, so a sort number counts straight
        // across both.
        Line row(distinct.keys[g].begin(), distinct.keys[g].end());
        aggregate_columns(code.value(), data, members.of(g), row);
        groups.push_back(std::move(row));
    }
    if (by_aggregate) {
        const std::uint64_t column = magnitude(s) - 1;
        // Stands in for a cell when the sort column lies beyond the end of a line, which keeps the
        // index in bounds.
        const Value blank;
        orlith_core::value::stable_sort_by_compare(std::span<Line>(groups), [&](const Line& a, const Line& b) {
            return compare_key(column < a.size() ? a[column] : blank, column < b.size() ? b[column] : blank,
                               s < 0 ? -1 : 1);
        });
    }

    // A negative depth puts the total above the groups, a positive one below, and 0 leaves it out.
    const std::int64_t depth = total_depth.value().value_or(1);
    std::vector<Line> rows;
    if (p.show_headers) {
        Line header(p.field_headers.begin(), p.field_headers.end());
        header.insert(header.end(), p.value_headers.begin(), p.value_headers.end());
        rows.push_back(std::move(header));
    }
    Line total;
    if (depth != 0) {
        total = total_label(k);
        // Computed from the data rows and not from the group results, which could not be combined
        // for every function. Groups 1, 2, 3 and 10 have averages 2 and 10, whose mean is 6, while
        // the true average is 4.
        aggregate_columns(code.value(), data, p.rows, total);
    }
    if (depth < 0) rows.push_back(total);
    std::move(groups.begin(), groups.end(), std::back_inserter(rows));
    if (depth > 0) rows.push_back(std::move(total));
    return from_rows(std::move(rows), Value());
}

}  // namespace orlith_functions::dynamic
