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

// The stored rows of the sorted lines by their place from the first: each
// line's own (`own`), and the one that moves into it (`taken`).
struct RowsByLine {
    std::vector<const Row*> own;
    std::vector<const Row*> taken;
};

// Walks the bands in memory order and puts each row where it lands: writes to
// scattered places do not hold the walk up the way reads from them would.
RowsByLine rows_by_line(const CellStore& cells, std::uint32_t first, std::span<const std::uint32_t> order) {
    using orlith_model::store::band_key;
    const auto count = static_cast<std::uint32_t>(order.size());
    const std::uint32_t last = first + count - 1;
    std::vector<std::uint32_t> new_line(count);
    for (std::uint32_t i = 0; i < count; ++i) new_line[order[i]] = i;
    RowsByLine out{std::vector<const Row*>(count, nullptr), std::vector<const Row*>(count, nullptr)};
    for (const auto& slot : cells.bands()) {
        if (slot.key < band_key(first) || slot.key > band_key(last)) continue;
        for (const Row& row : slot.band->rows) {
            const std::uint32_t at = orlith_model::store::sheet_row(slot.key, row.place());
            if (at < first || at > last) continue;
            out.own[at - first] = &row;
            out.taken[new_line[at - first]] = &row;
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

CellStore rows_reordered(const CellStore& cells, const RangeRef& r, std::span<const std::uint32_t> order) {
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
    const RowsByLine rows = rows_by_line(cells, r.start.row, order);
    // The cells of stored row `from` (sheet row from_row) inside or outside the range's columns, put in `to`.
    const auto copy_cols = [&](const Row* from, std::uint32_t from_row, std::uint32_t to, bool inside) {
        if (!from) return;
        const auto cols = from->cols();
        const auto stored = from->cells();
        for (std::size_t k = 0; k < cols.size(); ++k)
            if ((cols[k] >= r.start.col && cols[k] <= r.end.col) == inside)
                put(stored[k], to, cols[k], std::int64_t{to} - from_row);
    };
    // The rows taken lie anywhere in memory: each is fetched in two stages
    // ahead of use, the entry and then the block it points to.
    constexpr std::uint32_t AHEAD = 16;
    const auto fetch_ahead = [&](std::uint32_t i) {
        if (i + 2 * AHEAD < count)
            if (const Row* row = rows.taken[i + 2 * AHEAD]) __builtin_prefetch(row);
        if (i + AHEAD < count)
            if (const Row* row = rows.taken[i + AHEAD]) {
                __builtin_prefetch(row->cols().data());
                __builtin_prefetch(row->cells().data());
                __builtin_prefetch(row->cells().data() + 2);
            }
    };
    const auto within = [&](const Row* row) {
        return !row || row->empty() || (row->cols().front() >= r.start.col && row->cols().back() <= r.end.col);
    };
    // A row moved whole: one copy of its block, its formulas moved after it.
    const auto copy_row = [&](const Row& from, std::uint32_t from_row, std::uint32_t to) {
        Row copy(from);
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
        const Row* moved = rows.taken[i];
        if (within(rows.own[i]) && within(moved)) {
            if (moved && !std::ranges::any_of(moved->cells(), &Cell::is_blank))
                builder.append_row(row, copy_row(*moved, r.start.row + order[i], row));
            else
                copy_cols(moved, r.start.row + order[i], row, true);
            continue;
        }
        copy_cols(rows.own[i], row, row, false);
        copy_cols(moved, r.start.row + order[i], row, true);
    }
    if (r.end.row < MAX_ROW) copy_rows(r.end.row + 1, MAX_ROW);
    return builder.finish();
}


}  // namespace orlith_engine::cmd::data
