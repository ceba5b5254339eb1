#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/dynamic/grouping.h"

// What GROUPBY and PIVOTBY share once their data rows are known.
namespace orlith_functions::dynamic {

// The listed rows split by group number, each group's rows in row order.
class Members {
public:
    // group[i] is the group of rows[i], below `groups`.
    Members(std::span<const std::size_t> rows, std::span<const std::size_t> group, std::size_t groups);
    std::span<const std::size_t> of(std::size_t g) const noexcept {
        return std::span<const std::size_t>(rows_).subspan(starts_[g], starts_[g + 1] - starts_[g]);
    }

private:
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> rows_;
};

// Appends to `out`, for each column of `values`, its aggregate over `rows`.
void aggregate_columns(Agg code, const orlith_core::value::Array& values, std::span<const std::size_t> rows,
                       std::vector<orlith_core::value::Value>& out);

// "Total" then blanks, `width` cells in all.
std::vector<orlith_core::value::Value> total_label(std::size_t width);

}  // namespace orlith_functions::dynamic
