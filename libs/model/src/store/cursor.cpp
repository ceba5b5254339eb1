#include "orlith_model/store/cursor.h"

#include "search.h"

namespace orlith_model::store {

const Cell* CellCursor::get(std::uint32_t row, std::uint32_t col) noexcept {
    if (band_key(row) != key_) {
        key_ = band_key(row);
        const auto bands = store_.bands();
        const auto slot = search::band_at_or_after(bands, key_);
        band_ = slot != bands.end() && slot->key == key_ ? &*slot->band : nullptr;
    }
    if (band_ == nullptr) return nullptr;
    const auto r = search::row_at_or_after(band_->rows, row & 63);
    if (r == band_->rows.end() || r->place() != (row & 63)) return nullptr;
    const std::size_t at = search::col_at_or_after(*r, col);
    if (at == r->size() || r->cols()[at] != col) return nullptr;
    return &r->cells()[at];
}

}  // namespace orlith_model::store
