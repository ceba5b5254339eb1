#include "cmd/data/sorted_rows.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "cmd/data/moved_cells.h"

namespace orlith_engine::cmd::data {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::cell::Cell;
using orlith_model::store::CellStore;
using orlith_model::store::Row;

namespace {

// A stored row's columns and cells, where they lie.
struct Entries {
    const std::uint16_t* cols = nullptr;
    const Cell* cells = nullptr;
    std::uint32_t size = 0;

    std::span<const std::uint16_t> col_span() const noexcept { return {cols, size}; }
    std::span<const Cell> cell_span() const noexcept { return {cells, size}; }
};

Entries entries_of(const Row* row) {
    if (!row) return {};
    return {row->cols().data(), row->cells().data(), static_cast<std::uint32_t>(row->size())};
}

// The stored rows of the sorted lines by their place from the first: each
// line's own (`own`), and the entries of the one that moves into it (`taken`).
struct RowsByLine {
    std::vector<const Row*> own;
    std::vector<Entries> taken;
};

// Walks the bands in memory order and puts each row's entries where they land:
// writes to scattered places do not hold the walk up the way reads from them
// would, and the rows themselves are read in order.
RowsByLine rows_by_line(const CellStore& cells, std::uint32_t first, std::span<const std::uint32_t> new_line) {
    using orlith_model::store::band_key;
    const auto count = static_cast<std::uint32_t>(new_line.size());
    const std::uint32_t last = first + count - 1;
    RowsByLine out{std::vector<const Row*>(count, nullptr), std::vector<Entries>(count)};
    for (const auto& slot : cells.bands()) {
        if (slot.key < band_key(first) || slot.key > band_key(last)) continue;
        for (const Row& row : slot.band->rows) {
            const std::uint32_t at = orlith_model::store::sheet_row(slot.key, row.place());
            if (at < first || at > last) continue;
            out.own[at - first] = &row;
            out.taken[new_line[at - first]] = entries_of(&row);
        }
    }
    return out;
}

}  // namespace

bool mostly_within(const CellStore& cells, const RangeRef& range) {
    using orlith_model::store::band_key;
    std::uint64_t inside = 0;
    for (const auto& slot : cells.bands()) {
        if (slot.key < band_key(range.start.row) || slot.key > band_key(range.end.row)) continue;
        for (const auto& row : slot.band->rows) inside += row.size();
    }
    return inside * 2 >= cells.len();
}

CellStore rows_reordered(const CellStore& cells, const RangeRef& r, std::span<const std::uint32_t> order,
                         std::span<const std::uint32_t> new_line) {
    const auto count = static_cast<std::uint32_t>(order.size());
    CellStore::Builder builder;
    const auto put = [&](const Cell& stored, std::uint32_t row, std::uint32_t col, std::int64_t moved_rows) {
        Cell cell = stored;
        cell.formula = moved_formula(cell.formula, moved_rows, 0);
        builder.append(row, col, std::move(cell));
    };
    const auto copy_rows = [&](std::uint32_t first, std::uint32_t last) {
        for (const auto entry : cells.iter_range(RangeRef{{first, 0}, {last, MAX_COL}}))
            put(entry.cell, entry.pos.row, entry.pos.col, 0);
    };
    const RowsByLine rows = rows_by_line(cells, r.start.row, new_line);
    // The cells of a stored row (sheet row from_row) inside or outside the range's columns, put in `to`.
    const auto copy_cols = [&](const Entries& from, std::uint32_t from_row, std::uint32_t to, bool inside) {
        for (std::uint32_t k = 0; k < from.size; ++k)
            if ((from.cols[k] >= r.start.col && from.cols[k] <= r.end.col) == inside)
                put(from.cells[k], to, from.cols[k], std::int64_t{to} - from_row);
    };
    // The blocks taken lie anywhere in memory: each is fetched ahead of use.
    constexpr std::uint32_t AHEAD = 16;
    const auto fetch_ahead = [&](std::uint32_t i) {
        if (i + AHEAD >= count) return;
        const Entries& ahead = rows.taken[i + AHEAD];
        __builtin_prefetch(ahead.cols);
        __builtin_prefetch(ahead.cells);
        __builtin_prefetch(ahead.cells + 2);
    };
    const auto within = [&](const Entries& row) {
        return row.size == 0 || (row.cols[0] >= r.start.col && row.cols[row.size - 1] <= r.end.col);
    };
    // A row moved whole: one copy of its block, its formulas moved after it.
    const auto copy_row = [&](const Entries& from, std::uint32_t from_row, std::uint32_t to) {
        Row copy(to, from.col_span(), from.cell_span());
        for (Cell& cell : copy.cells())
            if (cell.formula) cell.formula = moved_formula(cell.formula, std::int64_t{to} - from_row, 0);
        return copy;
    };
    if (r.start.row > 0) copy_rows(0, r.start.row - 1);
    // Rows are gathered in their new order, so the new store's blocks lie in
    // memory in the order later reads walk them.
    for (std::uint32_t i = 0; i < count; ++i) {
        fetch_ahead(i);
        const std::uint32_t row = r.start.row + i;
        const std::uint32_t from_row = r.start.row + order[i];
        const Entries own = entries_of(rows.own[i]);
        const Entries& moved = rows.taken[i];
        if (within(own) && within(moved)) {
            if (moved.size > 0 && !std::ranges::any_of(moved.cell_span(), &Cell::is_blank))
                builder.append_row(row, copy_row(moved, from_row, row));
            else
                copy_cols(moved, from_row, row, true);
            continue;
        }
        copy_cols(own, row, row, false);
        copy_cols(moved, from_row, row, true);
    }
    if (r.end.row < MAX_ROW) copy_rows(r.end.row + 1, MAX_ROW);
    return builder.finish();
}


}  // namespace orlith_engine::cmd::data
