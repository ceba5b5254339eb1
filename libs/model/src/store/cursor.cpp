/*
 * Finds single cells by row and column, and prefetches a row's memory ahead of reading. The cursor
 * remembers the last band it looked for, so further lookups within the same 64 rows skip the band
 * search. That memory is a plain pointer into the store, so it holds only while the store's bands
 * stay as they are.
 */
#include "orlith_model/store/cursor.h"

#include <algorithm>

#include "search.h"

namespace orlith_model::store {

const Cell* CellCursor::get(std::uint32_t row, std::uint32_t col) noexcept {
    if (band_key(row) != key_) {
        key_ = band_key(row);
        const auto bands = store_.bands();
        const auto slot = search::band_at_or_after(bands, key_);
        // A missing band is remembered as null, so repeated misses in it cost no search either.
        band_ = slot != bands.end() && slot->key == key_ ? &*slot->band : nullptr;
    }
    if (band_ == nullptr) return nullptr;
    const auto r = search::row_at_or_after(band_->rows, row & 63);
    // The search gives the first row at or after the place, so a hit must still be checked: for
    // row 130 the place is 2.
    if (r == band_->rows.end() || r->place() != (row & 63)) return nullptr;
    const std::size_t at = search::col_at_or_after(*r, col);
    if (at == r->size() || r->cols()[at] != col) return nullptr;
    return &r->cells()[at];
}

void prefetch_row(const CellStore& store, std::uint32_t row) noexcept {
    // A wide row's first lines: its columns and the cells after them.
    constexpr std::size_t LINE = 64;
    constexpr std::size_t MAX_LINES = 4;
    const auto bands = store.bands();
    const auto slot = search::band_at_or_after(bands, band_key(row));
    if (slot == bands.end() || slot->key != band_key(row)) return;
    const auto& rows = slot->band->rows;
    const auto r = search::row_at_or_after(rows, row & 63);
    if (r == rows.end() || r->place() != (row & 63)) return;
    // The addresses come from the row's entry; the block itself is not read.
    const auto* first = reinterpret_cast<const char*>(r->cols().data());
    const auto* last = reinterpret_cast<const char*>(r->cells().data() + r->size());
    if (!first || last <= first) return;
    // At most 256 bytes are fetched; a span of 100 bytes takes two prefetches, at 0 and 64.
    const std::size_t span = std::min<std::size_t>(static_cast<std::size_t>(last - first), LINE * MAX_LINES);
    for (std::size_t at = 0; at < span; at += LINE) __builtin_prefetch(first + at);
}

}  // namespace orlith_model::store
