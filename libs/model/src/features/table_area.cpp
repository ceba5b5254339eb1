/*
 * Works out which cells of a table a structured reference covers. `struct_area` picks the rows
 * from the items of the reference, using `data_rows` for the part between header and totals, then
 * narrows the columns by name. Rows or columns that cannot be found come back as a cell error
 * instead of a range.
 */
#include "orlith_model/features/table_area.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace orlith_model::features {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_formula::ast::StructItem;
using orlith_formula::ast::StructRef;

std::optional<std::pair<std::uint32_t, std::uint32_t>> data_rows(const Table& table) {
    // Signed 64-bit arithmetic keeps the totals step from wrapping: a table on row 0 alone with a
    // totals row gives last = -1, hence no data rows.
    const std::int64_t first = std::int64_t{table.range.start.row} + (table.header_row ? 1 : 0);
    const std::int64_t last = std::int64_t{table.range.end.row} - (table.totals_row ? 1 : 0);
    if (first > last) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)};
}

orlith_core::Result<RangeRef, CellError> struct_area(const Table& table, const StructRef& ref, std::uint32_t row) {
    const RangeRef& range = table.range;
    const auto data = data_rows(table);
    const auto has = [&](StructItem item) { return std::ranges::find(ref.items, item) != ref.items.end(); };
    std::uint32_t top = range.start.row;
    std::uint32_t bottom = range.end.row;
    if (ref.items.empty() || (ref.items.size() == 1 && ref.items[0] == StructItem::Data)) {
        if (!data) return CellError(CellError::Ref);
        top = data->first;
        bottom = data->second;
    } else if (has(StructItem::ThisRow)) {
        // The row may be any row of the table, header and totals included; `ThisRow` also
        // overrides other items in the list.
        if (row < range.start.row || row > range.end.row) return CellError(CellError::Value);
        top = bottom = row;
    } else if (!has(StructItem::All)) {
        // The span of the rows the items name.
        std::optional<std::pair<std::uint32_t, std::uint32_t>> span;
        // Grows the span to the smallest block holding both. For a table on rows 4 to 9 with
        // header and totals, Headers gives 4 to 4 and Data 5 to 8, so together 4 to 8.
        const auto add = [&](std::uint32_t first, std::uint32_t last) {
            span = span ? std::pair{std::min(span->first, first), std::max(span->second, last)} : std::pair{first, last};
        };
        for (const StructItem item : ref.items) {
            if (item == StructItem::Headers) {
                if (!table.header_row) return CellError(CellError::Ref);
                add(range.start.row, range.start.row);
            } else if (item == StructItem::Totals) {
                if (!table.totals_row) return CellError(CellError::Ref);
                add(range.end.row, range.end.row);
            } else if (item == StructItem::Data && data) {
                add(data->first, data->second);
            }
        }
        // Reached without a span when the list names only data and the table has no data rows.
        if (!span) return CellError(CellError::Ref);
        top = span->first;
        bottom = span->second;
    }

    std::uint32_t left = range.start.col;
    std::uint32_t right = range.end.col;
    if (ref.first_col) {
        // A column's position counted from the table's first column.
        const auto column = [&](const std::string& name) -> std::optional<std::uint32_t> {
            const auto i = table.column_index(name);
            // Guards against a column past the sheet's edge, and keeps the cast and the sum below
            // in range.
            if (!i || *i > MAX_COL - range.start.col) return std::nullopt;
            return range.start.col + static_cast<std::uint32_t>(*i);
        };
        const auto first = column(*ref.first_col);
        const auto last = ref.last_col ? column(*ref.last_col) : first;
        if (!first || !last) return CellError(CellError::Ref);
        // The two names may come in either order; the result is always left to right.
        left = std::min(*first, *last);
        right = std::max(*first, *last);
    }
    return RangeRef{CellRef{top, left}, CellRef{bottom, right}};
}

}  // namespace orlith_model::features
