#include <algorithm>

#include "orlith_model/store/store.h"

namespace orlith_model::store {

namespace {

// Appends the positions of `a` whose cell `b` lacks, or, when `unequal_too`,
// holds differently. Both bands are walked once, row-major.
void append_differences(const Band& a, const Band& b, bool unequal_too, std::vector<CellRef>& out) {
    auto other_row = b.rows.begin();
    for (const Row& row : a.rows) {
        while (other_row != b.rows.end() && other_row->row < row.row) ++other_row;
        const Row* other = other_row != b.rows.end() && other_row->row == row.row ? &*other_row : nullptr;
        std::span<const std::uint16_t> cols = row.cols();
        std::span<const std::uint16_t> other_cols = other ? other->cols() : std::span<const std::uint16_t>();
        std::size_t j = 0;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            while (j < other_cols.size() && other_cols[j] < cols[i]) ++j;
            bool found = j < other_cols.size() && other_cols[j] == cols[i];
            if (!found || (unequal_too && other->cells()[j] != row.cells()[i])) out.push_back(CellRef{row.row, cols[i]});
        }
    }
}

void diff_bands(const Band& a, const Band& b, std::vector<CellRef>& out) {
    append_differences(a, b, true, out);
    append_differences(b, a, false, out);
}

}  // namespace

std::vector<CellRef> CellStore::diff(const CellStore& other) const {
    static const Band no_band;
    std::vector<CellRef> out;
    auto a = bands_.begin();
    auto b = other.bands_.begin();
    while (a != bands_.end() || b != other.bands_.end()) {
        if (b == other.bands_.end() || (a != bands_.end() && a->key < b->key)) {
            diff_bands(*a++->band, no_band, out);
        } else if (a == bands_.end() || b->key < a->key) {
            diff_bands(no_band, *b++->band, out);
        } else {
            if (!a->band.ptr_eq(b->band)) diff_bands(*a->band, *b->band, out);
            ++a;
            ++b;
        }
    }
    return out;
}

std::optional<RangeRef> CellStore::used_range() const noexcept {
    if (bands_.empty()) return std::nullopt;
    const Band& lowest = *bands_.front().band;
    const Band& highest = *bands_.back().band;
    if (lowest.rows.empty() || highest.rows.empty()) return std::nullopt;
    std::uint32_t top = lowest.rows.front().row;
    std::uint32_t bottom = highest.rows.back().row;
    std::uint32_t left = UINT32_MAX;
    std::uint32_t right = 0;
    bool any = false;
    for (const BandSlot& slot : bands_) {
        for (const Row& row : slot.band->rows) {
            if (row.empty()) continue;
            left = std::min<std::uint32_t>(left, row.cols().front());
            right = std::max<std::uint32_t>(right, row.cols().back());
            any = true;
        }
    }
    if (!any) return std::nullopt;
    return RangeRef{CellRef{std::min(top, bottom), std::min(left, right)},
                    CellRef{std::max(top, bottom), std::max(left, right)}};
}

}  // namespace orlith_model::store
