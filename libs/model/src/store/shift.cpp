/*
 * Moves blocks of cells along one axis of a store and takes ranges out of it. A move has three
 * steps in a fixed order: extract lifts the cells out as row pieces, displace renumbers them and
 * drops those that leave the sheet, and merge_in lays them over what remains. Throughout, the
 * store's cell count and each band's column limits are kept in step, and rows and bands left empty
 * are removed.
 */
#include <algorithm>

#include <orlith_core/num.h>

#include "orlith_model/store/store.h"
#include "store/search.h"

namespace orlith_model::store {

namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

// Rows of the band under key from the first at or after bounds.start.row to the
// last at or before bounds.end.row.
template <typename Rows>
auto rows_within(Rows& rows, std::uint32_t key, const RangeRef& bounds) {
    auto first = search::row_at_or_after(rows, search::place_at_or_after(key, bounds.start.row));
    auto last = search::row_at_or_after(rows, search::place_after(key, bounds.end.row));
    // Inverted bounds would put last before first; the max turns that into an empty span.
    return std::pair(first, std::max(first, last));
}

bool holds_cells_within(const BandSlot& slot, const RangeRef& bounds) noexcept {
    // The band's column limits rule out many bands without a look at their rows.
    if (slot.first_col > bounds.end.col || slot.last_col < bounds.start.col) return false;
    auto [first, last] = rows_within(slot.band->rows, slot.key, bounds);
    return std::any_of(first, last, [&](const Row& row) {
        return search::col_at_or_after(row, bounds.start.col) < search::col_after(row, bounds.end.col);
    });
}

std::size_t count_kept(const Row& row) {
    auto cells = row.cells();
    return static_cast<std::size_t>(
        std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return !c.is_blank(); }));
}

// Lays incoming cells over a row, exactly sized: they replace what is there,
// and a blank one clears its position.
void overlay(Row& into, Row& incoming) {
    std::span<const std::uint16_t> old_cols = into.cols(), new_cols = incoming.cols();
    std::span<Cell> old_cells = into.cells(), new_cells = incoming.cells();
    // Walks both rows in column order; `emit` takes each cell that stays.
    auto merge = [&](auto&& emit) {
        std::size_t i = 0, j = 0;
        while (i < old_cols.size() || j < new_cols.size()) {
            bool take_old = j == new_cols.size() || (i < old_cols.size() && old_cols[i] < new_cols[j]);
            if (take_old) {
                emit(old_cols[i], old_cells[i]);
                ++i;
                continue;
            }
            // On equal columns the old cell is skipped, even when the incoming one is blank.
            if (i < old_cols.size() && old_cols[i] == new_cols[j]) ++i;
            if (!new_cells[j].is_blank()) emit(new_cols[j], new_cells[j]);
            ++j;
        }
    };
    std::size_t count = 0;
    // This pass moves nothing; it gives the exact size to reserve.
    merge([&](std::uint32_t, Cell&) { ++count; });
    Row out(into.place());
    out.reserve(count);
    merge([&](std::uint32_t col, Cell& cell) { out.push_back(col, std::move(cell)); });
    into = std::move(out);
}

// Applies an offset along one axis to row-major pieces, dropping cells that
// leave the sheet. A constant offset on one axis keeps the pieces row-major.
void displace(std::vector<RowPiece>& pieces, bool along_rows, std::int64_t offset) {
    for (auto& [number, piece] : pieces) {
        if (along_rows) {
            // A sum that overflows is treated like a row outside the sheet.
            auto row = orlith_core::num::checked_add<std::int64_t>(number, offset);
            if (row && *row >= 0 && *row <= MAX_ROW) {
                number = static_cast<std::uint32_t>(*row);
            } else {
                piece.truncate(0);
            }
            continue;
        }
        std::span<Cell> cells = piece.cells();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto col = orlith_core::num::checked_add<std::int64_t>(piece.cols()[i], offset);
            if (!col || *col < 0 || *col > MAX_COL) continue;
            // kept never passes i, so no column is overwritten before it is read. With offset -1,
            // columns 0, 1 and 2 drop the first and become 0 and 1.
            piece.set_col(kept, static_cast<std::uint32_t>(*col));
            if (kept != i) cells[kept] = std::move(cells[i]);
            ++kept;
        }
        piece.truncate(kept);
    }
    // Removes pieces emptied above, so merge_in makes no bands for them.
    std::erase_if(pieces, [](const RowPiece& piece) { return piece.cells.empty(); });
}

}  // namespace

// Takes the cells within bounds out of the store and returns them as pieces in row-major order.
// Inverted bounds take nothing.
std::vector<RowPiece> CellStore::extract(const RangeRef& bounds) {
    std::vector<RowPiece> pieces;
    if (bounds.start.row > bounds.end.row || bounds.start.col > bounds.end.col) return pieces;
    auto first = search::band_at_or_after(bands_, band_key(bounds.start.row));
    auto last = search::band_at_or_after(bands_, band_key(bounds.end.row) + 1);
    bool emptied_band = false;
    for (auto slot = first; slot != last; ++slot) {
        // Bands with nothing to take are skipped before touch() and make_mut(), so they stay
        // shared and the store is not marked as written.
        if (!holds_cells_within(*slot, bounds)) continue;
        touch();
        Band& band = slot->band.make_mut();
        auto [row, row_end] = rows_within(band.rows, slot->key, bounds);
        for (; row != row_end; ++row) {
            std::size_t from = search::col_at_or_after(*row, bounds.start.col);
            std::size_t to = search::col_after(*row, bounds.end.col);
            if (from >= to) continue;
            len_ -= to - from;
            // A whole row moves out as it is, leaving an empty one behind.
            const std::uint32_t number = sheet_row(slot->key, row->place());
            pieces.push_back(RowPiece{number, from == 0 && to == row->size() ? std::move(*row) : row->take(from, to)});
        }
        // Empty rows are swept only after the loop, as erasing inside it would invalidate its
        // iterators.
        std::erase_if(band.rows, [](const Row& r) { return r.empty(); });
        emptied_band |= band.rows.empty();
        // The column limits must be taken again, since the cells that set them may have left.
        slot->measure();
    }
    if (emptied_band) {
        // Bands are removed after the loop for the same reason; only the visited ones can have
        // become empty.
        auto kept = std::remove_if(first, last, [](const BandSlot& slot) { return slot.band->rows.empty(); });
        bands_.erase(kept, last);
    }
    return pieces;
}

// Lays pieces over the store, replacing cells at the same positions; a blank incoming cell clears
// its position. The pieces must be in ascending row order, because bands and rows are each merged
// in a single forward pass.
void CellStore::merge_in(std::vector<RowPiece> pieces) {
    if (pieces.empty()) return;
    touch();
    // Counts the runs of equal band keys to size the list. Rows 5, 60 and 70 have keys 0, 0 and 1,
    // which makes 2. Some of these bands may exist already, so this is an upper bound.
    std::size_t new_keys = 1;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        new_keys += band_key(pieces[i].row) != band_key(pieces[i - 1].row);
    std::vector<BandSlot> merged;
    merged.reserve(bands_.size() + new_keys);
    auto old = bands_.begin();
    for (auto group = pieces.begin(); group != pieces.end();) {
        std::uint32_t key = band_key(group->row);
        auto group_end = std::find_if(group, pieces.end(), [&](const RowPiece& p) { return band_key(p.row) != key; });
        while (old != bands_.end() && old->key < key) merged.push_back(std::move(*old++));
        // Takes over the existing band under this key, or starts an empty one.
        BandSlot slot = old != bands_.end() && old->key == key ? std::move(*old++) : BandSlot{key, {}};
        Band& band = slot.band.make_mut();
        std::vector<Row> rows;
        rows.reserve(band.rows.size() + static_cast<std::size_t>(group_end - group));
        auto existing = band.rows.begin();
        for (; group != group_end; ++group) {
            Row& piece = group->cells;
            // displace changes only the piece's row number, so the place inside the row must be
            // updated before it is compared.
            piece.set_place(group->row);
            while (existing != band.rows.end() && existing->place() < piece.place())
                rows.push_back(std::move(*existing++));
            Row row;
            if (existing != band.rows.end() && existing->place() == piece.place()) {
                row = std::move(*existing++);
                // The old row leaves the count here and the merged one is added below. A row of 4
                // that gets 2 cells, one of them replacing, counts -4 + 5 = +1.
                len_ -= row.size();
                overlay(row, piece);
            } else if (count_kept(piece) == piece.size()) {
                // A piece without blanks moves in whole, with no cell copied.
                row = std::move(piece);
            } else {
                // Overlaying onto an empty row filters out the blanks.
                row = Row(group->row);
                overlay(row, piece);
            }
            len_ += row.size();
            if (!row.empty()) rows.push_back(std::move(row));
        }
        std::move(existing, band.rows.end(), std::back_inserter(rows));
        rows.shrink_to_fit();
        band.rows = std::move(rows);
        slot.measure();
        // A band whose last cells were cleared is dropped here.
        if (!band.rows.empty()) merged.push_back(std::move(slot));
    }
    std::move(old, bands_.end(), std::back_inserter(merged));
    merged.shrink_to_fit();
    bands_ = std::move(merged);
}

// All cells are lifted out before any is put back, so source and target may overlap. Moving rows 2
// and 3 down by 1 takes the old row 3 out before row 2 lands there.
void CellStore::move_block(const RangeRef& bounds, Axis axis, std::int64_t offset) {
    std::vector<RowPiece> pieces = extract(bounds);
    displace(pieces, axis == Axis::Rows, offset);
    merge_in(std::move(pieces));
}

// A negative offset lands on rows above `at` without clearing them. With at 5 and offset -2, row 5
// is laid over row 3, whose other columns stay.
void CellStore::shift_rows(std::uint32_t at, std::int64_t offset) {
    move_block(RangeRef{CellRef{at, 0}, CellRef{UINT32_MAX, UINT32_MAX}}, Axis::Rows, offset);
}

void CellStore::shift_cols(std::uint32_t at, std::int64_t offset) {
    move_block(RangeRef{CellRef{0, at}, CellRef{UINT32_MAX, UINT32_MAX}}, Axis::Cols, offset);
}

void CellStore::shift_rows_in_cols(std::uint32_t c1, std::uint32_t c2, std::uint32_t at, std::int64_t offset) {
    // The columns may come in either order. For an `at` on the sheet, the block runs from that row
    // to the last one.
    RangeRef block{CellRef{std::min(at, MAX_ROW), std::min(c1, c2)}, CellRef{std::max(at, MAX_ROW), std::max(c1, c2)}};
    move_block(block, Axis::Rows, offset);
}

void CellStore::shift_cols_in_rows(std::uint32_t r1, std::uint32_t r2, std::uint32_t at, std::int64_t offset) {
    // Works like shift_rows_in_cols with the axes exchanged.
    RangeRef block{CellRef{std::min(r1, r2), std::min(at, MAX_COL)}, CellRef{std::max(r1, r2), std::max(at, MAX_COL)}};
    move_block(block, Axis::Cols, offset);
}

// Moves the cells of a range out of the store and lists them with their positions, row by row.
std::vector<std::pair<CellRef, Cell>> CellStore::take_range(const RangeRef& range) {
    std::vector<RowPiece> pieces = extract(range);
    std::vector<std::pair<CellRef, Cell>> taken;
    // Sized once: a sort takes millions of cells, and doubling would hold two copies.
    std::size_t count = 0;
    for (const auto& piece : pieces) count += piece.cells.size();
    taken.reserve(count);
    for (auto& [row, piece] : pieces) {
        for (std::size_t i = 0; i < piece.size(); ++i)
            taken.emplace_back(CellRef{row, piece.cols()[i]}, std::move(piece.cells()[i]));
    }
    return taken;
}

}  // namespace orlith_model::store
