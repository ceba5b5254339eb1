/*
 * Stores cells in a sorted list of bands, each holding the rows that share a band key, with rows
 * ordered by their low six bits and cells ordered by column. Lookups narrow from band to row to
 * column. Changes go through touch and then make_mut on the band, while len_ counts the stored
 * cells and each slot keeps the column range its band spans. Rows and bands are dropped as soon as
 * their last cell is removed.
 */
#include "orlith_model/store/store.h"

#include "store/search.h"

namespace orlith_model::store {

namespace {

// Where a stored cell sits, as indexes that survive copying its band.
struct Location {
    std::size_t slot;
    std::size_t row;
    std::size_t col;
};

// Each search returns the first position at or after its target, so every level must check for an
// exact match before going deeper. Row 130 is looked up in its band by place 130 & 63 = 2.
std::optional<Location> locate(const std::vector<BandSlot>& bands, std::uint32_t row, std::uint32_t col) noexcept {
    auto slot = search::band_at_or_after(bands, band_key(row));
    if (slot == bands.end() || slot->key != band_key(row)) return std::nullopt;
    const auto& rows = slot->band->rows;
    auto r = search::row_at_or_after(rows, row & 63);
    if (r == rows.end() || r->place() != (row & 63)) return std::nullopt;
    std::size_t c = search::col_at_or_after(*r, col);
    if (c == r->size() || r->cols()[c] != col) return std::nullopt;
    return Location{static_cast<std::size_t>(slot - bands.begin()), static_cast<std::size_t>(r - rows.begin()), c};
}

}  // namespace

// Returns true when a cell was added and false when one was replaced, which is how set knows
// whether to raise len_.
bool Band::put(std::uint32_t row, std::uint32_t col, Cell cell) {
    auto r = search::row_at_or_after(rows, row & 63);
    if (r == rows.end() || r->place() != (row & 63)) {
        // Inserting can reallocate the rows, so r is taken again from the result.
        r = rows.insert(r, Row(row));
        r->push_back(col, std::move(cell));
        return true;
    }
    std::size_t c = search::col_at_or_after(*r, col);
    if (c < r->size() && r->cols()[c] == col) {
        r->cells()[c] = std::move(cell);
        return false;
    }
    r->insert(c, col, std::move(cell));
    return true;
}

// Recomputes the column range from nothing. Columns are sorted within a row, so its front and back
// are enough to widen by.
void BandSlot::measure() noexcept {
    first_col = NO_COL;
    last_col = 0;
    for (const Row& row : band->rows) {
        if (row.empty()) continue;
        widen(row.cols().front());
        widen(row.cols().back());
    }
}

const Cell* CellStore::get(std::uint32_t row, std::uint32_t col) const noexcept {
    auto at = locate(bands_, row, col);
    if (!at) return nullptr;
    return &bands_[at->slot].band->rows[at->row].cells()[at->col];
}

// A cell can be stored without content, so get may return a pointer where this returns false.
bool CellStore::has(std::uint32_t row, std::uint32_t col) const noexcept {
    const Cell* cell = get(row, col);
    return cell && cell->has_content();
}

RowCells CellStore::row(std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col) const noexcept {
    auto slot = search::band_at_or_after(bands_, band_key(row));
    if (slot == bands_.end() || slot->key != band_key(row) || first_col > last_col) return {};
    const auto& rows = slot->band->rows;
    auto r = search::row_at_or_after(rows, row & 63);
    if (r == rows.end() || r->place() != (row & 63)) return {};
    std::size_t first = search::col_at_or_after(*r, first_col);
    // One past the last match: with columns 2, 5 and 9 stored, asking for 3 to 8 gives first = 1
    // and last = 2, a single cell.
    std::size_t last = search::col_after(*r, last_col);
    if (first >= last) return {};
    // The result points straight into the row's arrays, so it is only good until the row changes.
    return RowCells(r->cols().data() + first, r->cells().data() + first, last - first, WriteStamp(writes_));
}

void CellStore::set(std::uint32_t row, std::uint32_t col, Cell cell) {
    // Rows keep columns in 16 bits: a column past the sheet is dropped rather than
    // wrapped onto another cell.
    if (col > orlith_core::addr::MAX_COL) return;
    // Blank cells are not stored, so writing one over an existing cell deletes it.
    if (cell.is_blank()) {
        remove(row, col);
        return;
    }
    touch();
    std::uint32_t key = band_key(row);
    auto slot = search::band_at_or_after(bands_, key);
    if (slot == bands_.end() || slot->key != key) slot = bands_.insert(slot, BandSlot{key, {}});
    if (slot->band.make_mut().put(row, col, std::move(cell))) ++len_;
    slot->widen(col);
}

std::optional<Cell> CellStore::remove(std::uint32_t row, std::uint32_t col) {
    auto at = locate(bands_, row, col);
    if (!at) return std::nullopt;
    touch();
    BandSlot& slot = bands_[at->slot];
    Band& band = slot.band.make_mut();
    Row& r = band.rows[at->row];
    Cell cell = std::move(r.cells()[at->col]);
    r.erase(at->col, at->col + 1);
    if (r.empty()) band.rows.erase(band.rows.begin() + static_cast<std::ptrdiff_t>(at->row));
    if (band.rows.empty()) {
        bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(at->slot));
    } else if (col == slot.first_col || col == slot.last_col) {
        // Only a cell on the edge of the range can shrink it, so removing an inner one skips the
        // rescan.
        slot.measure();
    }
    --len_;
    return cell;
}

Cell* CellStore::get_mut(std::uint32_t row, std::uint32_t col) {
    auto at = locate(bands_, row, col);
    if (!at) return nullptr;
    touch();
    return &bands_[at->slot].band.make_mut().rows[at->row].cells()[at->col];
}

}  // namespace orlith_model::store
