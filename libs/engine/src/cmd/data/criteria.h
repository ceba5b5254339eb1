#pragma once

// What the filter's evaluation and its drop-down list share.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_model/features/autofilter.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_engine::cmd::data {

// The sheet column of a criterion's offset; none past the sheet's last column.
inline std::optional<std::uint32_t> criterion_col(const orlith_core::addr::RangeRef& range, std::uint32_t offset) {
    const auto col = orlith_core::num::checked_add(range.start.col, offset);
    if (!col || *col > orlith_core::addr::MAX_COL) return std::nullopt;
    return col;
}

// Some entry equals the text, ASCII letters compared without case.
inline bool listed(const orlith_model::features::FilterCriterion::Values& values, std::string_view text) {
    return std::ranges::any_of(values.values,
                               [&](const auto& entry) { return orlith_core::utf8::eq_ignore_ascii_case(entry, text); });
}

// The total rows of the sheet's tables among a filter's data rows: a total sums
// the rows above it, so it is neither listed, counted nor hidden as one of them.
inline std::vector<std::uint32_t> totals_rows(const orlith_model::sheet::Sheet& sheet,
                                              const orlith_core::addr::RangeRef& range) {
    std::vector<std::uint32_t> rows;
    for (const auto& table : sheet.tables) {
        const std::uint32_t row = table.range.end.row;
        if (!table.totals_row || row <= range.start.row || row > range.end.row) continue;
        if (table.range.end.col < range.start.col || table.range.start.col > range.end.col) continue;
        rows.push_back(row);
    }
    return rows;
}

inline bool is_among(const std::vector<std::uint32_t>& rows, std::uint32_t row) {
    return std::ranges::find(rows, row) != rows.end();
}

}  // namespace orlith_engine::cmd::data
