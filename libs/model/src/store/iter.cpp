/*
 * Walks the cells of a range in row-major order. The constructor picks the bands, enter_band
 * narrows them to rows and enter_row to columns, while settle moves on until it stands on a cell
 * or at the end. The iterator holds raw pointers into the store, so each read and step first
 * checks a stamp taken from the store's write counter.
 */
#include "orlith_model/store/store.h"
#include "store/search.h"

namespace orlith_model::store {

CellIterator::CellIterator(const CellStore& store, const RangeRef& bounds) noexcept
    : bounds_(bounds), stamp_(store.writes_) {
    const auto& bands = store.bands_;
    band_ = bands.data() + (search::band_at_or_after(bands, band_key(bounds.start.row)) - bands.begin());
    // Keys are at most 2^26, so the next key cannot overflow.
    band_end_ = bands.data() + (search::band_at_or_after(bands, band_key(bounds.end.row) + 1) - bands.begin());
    // An inverted range can start past its end; making both equal lets settle stop at once.
    if (band_ >= band_end_) {
        band_ = band_end_;
        return;
    }
    enter_band();
    settle();
}

void CellIterator::enter_band() noexcept {
    const auto& rows = band_->band->rows;
    const std::uint32_t first = search::place_at_or_after(band_->key, bounds_.start.row);
    // For rows 10 to 200, band 0 runs from place 10 to 64 and band 3 from place 0 to 9, the end
    // being exclusive.
    const std::uint32_t end = search::place_after(band_->key, bounds_.end.row);
    row_ = rows.data() + (search::row_at_or_after(rows, first) - rows.begin());
    row_end_ = rows.data() + (search::row_at_or_after(rows, end) - rows.begin());
    if (row_ < row_end_) enter_row();
}

void CellIterator::enter_row() noexcept {
    at_ = search::col_at_or_after(*row_, bounds_.start.col);
    at_end_ = search::col_after(*row_, bounds_.end.col);
    row_number_ = sheet_row(band_->key, row_->place());
    cols_ = row_->cols().data();
    cells_ = row_->cells().data();
}

void CellIterator::settle() noexcept {
    while (band_ != band_end_) {
        while (row_ < row_end_) {
            // A row without cells inside the column bounds starts with at_ at or past at_end_, so
            // it is passed over here.
            if (at_ < at_end_) return;
            if (++row_ < row_end_) enter_row();
        }
        if (++band_ != band_end_) enter_band();
    }
}

CellEntry CellIterator::operator*() const noexcept {
    stamp_.check();
    return CellEntry{CellRef{row_number_, cols_[at_]}, cells_[at_]};
}

CellIterator& CellIterator::operator++() noexcept {
    stamp_.check();
    ++at_;
    settle();
    return *this;
}

CellRange CellStore::iter() const noexcept {
    return iter_range(RangeRef{CellRef{0, 0}, CellRef{UINT32_MAX, UINT32_MAX}});
}

CellRange CellStore::iter_range(const RangeRef& range) const noexcept { return CellRange(CellIterator(*this, range)); }

}  // namespace orlith_model::store
