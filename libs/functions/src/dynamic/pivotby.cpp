/*
 * Builds a pivot table: data rows are grouped once by row keys and once by column keys, and each
 * crossing of the two is aggregated into a cell. Arguments are read first, and the first bad one
 * ends the call with its error. prepare then picks the data rows that take part, and distinct_keys
 * numbers and sorts the groups on each axis. The header lines go out first, then one line per row
 * group, with totals placed by sign. Row indexes always refer to the original arrays, which ties
 * both groupings to the same data.
 */
#include <algorithm>
#include <cstdint>
#include <optional>

#include "dynamic/groups.h"
#include "orlith_functions/dynamic/grouping.h"
#include "orlith_functions/dynamic/helpers.h"

namespace orlith_functions::dynamic {
namespace {

// A sort order applies only when it names one of the key columns.
std::int64_t usable(std::int64_t s, std::size_t columns) noexcept {
    // The magnitude is taken in unsigned arithmetic because negating the smallest int64 would
    // overflow. With 2 columns, -2 passes through unchanged, while 3 becomes 0, which
    // distinct_keys takes as no chosen column.
    const std::uint64_t m = s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
    return m <= columns ? s : 0;
}

// The rows of one line of the table split by column group, each in row order.
Members by_column(std::span<const std::size_t> rows, std::span<const std::size_t> col_group_of_row,
                  std::size_t col_groups) {
    // Members wants group numbers parallel to rows, so the table indexed by data row is first
    // narrowed to this line's rows.
    std::vector<std::size_t> group;
    group.reserve(rows.size());
    for (const std::size_t r : rows) group.push_back(col_group_of_row[r]);
    return Members(rows, group, col_groups);
}

}  // namespace

ErrorOr<Value> pivotby(std::span<const Arg> args) {
    const ErrorOr<Source> row_fields = array_arg(args, 0);
    if (!row_fields) return row_fields.error();
    const ErrorOr<Source> col_fields = array_arg(args, 1);
    if (!col_fields) return col_fields.error();
    const ErrorOr<Source> values = array_arg(args, 2);
    if (!values) return values.error();
    if (args.size() < 4) return CellError::Value;
    const ErrorOr<Agg> code = parse_agg(args[3].value);
    if (!code) return code.error();
    // field_headers, row_total_depth, row_sort_order, col_total_depth, col_sort_order.
    std::optional<std::int64_t> options[5];
    // Option i sits at argument 4 + i. Only field_headers stays optional afterwards, since its
    // absence asks prepare to detect headers; the others fall back to 1.
    for (std::size_t i = 0; i < 5; ++i) {
        const ErrorOr<std::optional<std::int64_t>> option = opt_count(args, 4 + i);
        if (!option) return option.error();
        options[i] = option.value();
    }
    const std::optional<std::int64_t> field_headers = options[0];
    const std::int64_t row_total = options[1].value_or(1);
    const std::int64_t row_sort = options[2].value_or(1);
    const std::int64_t col_total = options[3].value_or(1);
    const std::int64_t col_sort = options[4].value_or(1);
    const ErrorOr<std::optional<Source>> filter = opt_arr(args, 9);
    if (!filter) return filter.error();

    const Array& rk = *row_fields.value();
    const Array& ck = *col_fields.value();
    const Array& data = *values.value();
    // The order matters: prepare lists field headers array by array, so the first kr of them
    // belong to the row fields.
    const Array* const field_arrays[] = {&rk, &ck};
    const ErrorOr<Prepared> prepared =
        prepare(field_arrays, data, field_headers, filter.value() ? &**filter.value() : nullptr);
    if (!prepared) return prepared.error();
    const Prepared& p = prepared.value();

    // Both calls get the same p.rows, so position i in either group list describes data row
    // p.rows[i].
    const DistinctKeys row_keys = distinct_keys(rk, p.rows, usable(row_sort, rk.cols));
    const DistinctKeys col_keys = distinct_keys(ck, p.rows, usable(col_sort, ck.cols));
    const std::size_t kr = rk.cols;
    const std::size_t kc = ck.cols;
    const std::size_t v = data.cols;
    const std::size_t nr = row_keys.keys.size();
    const std::size_t nc = col_keys.keys.size();

    // Column entries: a column group's number, or none for the total.
    std::vector<std::optional<std::size_t>> entries;
    // Only the sign of the total option counts: negative puts the total first, positive last, and
    // 0 leaves it out.
    if (col_total < 0) entries.emplace_back();
    for (std::size_t g = 0; g < nc; ++g) entries.emplace_back(g);
    if (col_total > 0) entries.emplace_back();
    std::vector<std::optional<std::size_t>> lines;
    if (row_total < 0) lines.emplace_back();
    for (std::size_t g = 0; g < nr; ++g) lines.emplace_back(g);
    if (row_total > 0) lines.emplace_back();

    const bool value_header = p.show_headers || v > 1;
    // With one column field, one value column, no header line, 3 row groups and 2 column groups
    // plus totals, height is 1 + 0 + 4 = 5 and width is 1 + 3 * 1 = 4, so 20 cells.
    const std::size_t height = kc + (value_header ? 1 : 0) + lines.size();
    const std::size_t width = kr + entries.size() * v;
    std::size_t cells = 0;
    // The size is checked before any line is built, and a product that overflows is refused like
    // one that is too large.
    if (__builtin_mul_overflow(height, width, &cells) || cells > util::MAX_ARRAY_CELLS) return CellError::Num;

    std::vector<Line> rows;
    rows.reserve(height);
    for (std::size_t j = 0; j < kc; ++j) {
        Line row(kr);
        for (const std::optional<std::size_t>& e : entries) {
            // The total column is labelled on the first header line only; further column fields
            // leave it blank. Each label is repeated v times, once per value column.
            const Value shown = e ? col_keys.keys[*e][j] : j == 0 ? Value::from("Total") : Value();
            row.insert(row.end(), v, shown);
        }
        rows.push_back(std::move(row));
    }
    if (value_header) {
        Line row = p.show_headers
                       ? Line(p.field_headers.begin(), p.field_headers.begin() + static_cast<std::ptrdiff_t>(kr))
                       : Line(kr);
        for (std::size_t e = 0; e < entries.size(); ++e)
            row.insert(row.end(), p.value_headers.begin(), p.value_headers.end());
        rows.push_back(std::move(row));
    }

    // Each data row's column group, by row index, for splitting a line's rows.
    std::vector<std::size_t> col_group_of_row(data.rows, 0);
    for (std::size_t i = 0; i < p.rows.size(); ++i) col_group_of_row[p.rows[i]] = col_keys.group[i];
    const Members by_row_key(p.rows, row_keys.group, nr);

    for (const std::optional<std::size_t>& l : lines) {
        // Totals aggregate the underlying rows again instead of combining finished cells, so an
        // average stays an average of rows.
        const std::span<const std::size_t> line_rows = l ? by_row_key.of(*l) : std::span<const std::size_t>(p.rows);
        const Members cells_of = by_column(line_rows, col_group_of_row, nc);
        Line row = l ? Line(row_keys.keys[*l].begin(), row_keys.keys[*l].end()) : total_label(kr);
        for (const std::optional<std::size_t>& e : entries) {
            const std::span<const std::size_t> in_cell = e ? cells_of.of(*e) : line_rows;
            // A row and column pair with no data gives v blank cells without calling the
            // aggregate, which keeps the line's width in step with the headers.
            if (in_cell.empty())
                row.insert(row.end(), v, Value());
            else
                aggregate_columns(code.value(), data, in_cell, row);
        }
        rows.push_back(std::move(row));
    }
    return from_rows(std::move(rows), Value());
}

}  // namespace orlith_functions::dynamic
