/*
 * Gathers rows by group and computes the aggregate cells of one output line. Members does the
 * gathering in time linear in rows and groups, and aggregate_columns takes such a row list, or the
 * full one for a total.
 */
#include "dynamic/groups.h"

namespace orlith_functions::dynamic {

using orlith_core::value::Array;
using orlith_core::value::Value;

Members::Members(std::span<const std::size_t> rows, std::span<const std::size_t> group, std::size_t groups)
    : starts_(groups + 1, 0), rows_(rows.size()) {
    // A counting sort: sizes first, then running sums as start offsets. Rows 4, 5, 6 in groups 1,
    // 0, 1 give starts 0, 1, 3 and rows 5, 4, 6.
    for (const std::size_t g : group) ++starts_[g + 1];
    for (std::size_t g = 0; g < groups; ++g) starts_[g + 1] += starts_[g];
    // A separate copy moves forward, since of() still needs the starts.
    std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < rows.size(); ++i) rows_[next[group[i]]++] = rows[i];
}

void aggregate_columns(Agg code, const Array& values, std::span<const std::size_t> rows, std::vector<Value>& out) {
    std::vector<Value> column;
    column.reserve(rows.size());
    for (std::size_t c = 0; c < values.cols; ++c) {
        column.clear();
        for (const std::size_t r : rows) column.push_back(values.data[r * values.cols + c]);
        out.push_back(aggregate(code, column));
    }
}

std::vector<Value> total_label(std::size_t width) {
    std::vector<Value> cells(width);
    if (width > 0) cells[0] = Value::from("Total");
    return cells;
}

}  // namespace orlith_functions::dynamic
