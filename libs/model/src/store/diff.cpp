/*
 * Compares two stores cell by cell and works out the range a store occupies. The comparison walks
 * both band lists together in key order and skips bands that both stores share, so its cost
 * follows the bands that differ. The occupied range comes from the end bands and each band's
 * recorded column limits, without visiting cells.
 */
#include <algorithm>

#include "orlith_model/store/store.h"

namespace orlith_model::store {

namespace {

// Appends the positions of `a` whose cell `b` lacks, or, when `unequal_too`,
// holds differently. Both bands are walked once, row-major.
void append_differences(std::uint32_t key, const Band& a, const Band& b, bool unequal_too,
                        std::vector<CellRef>& out) {
    auto other_row = b.rows.begin();
    for (const Row& row : a.rows) {
        while (other_row != b.rows.end() && other_row->place() < row.place()) ++other_row;
        const Row* other = other_row != b.rows.end() && other_row->place() == row.place() ? &*other_row : nullptr;
        const std::uint32_t number = sheet_row(key, row.place());
        std::span<const std::uint16_t> cols = row.cols();
        std::span<const Cell> cells = row.cells();
        std::span<const std::uint16_t> other_cols = other ? other->cols() : std::span<const std::uint16_t>();
        std::span<const Cell> other_cells = other ? other->cells() : std::span<const Cell>();
        std::size_t j = 0;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            while (j < other_cols.size() && other_cols[j] < cols[i]) ++j;
            bool found = j < other_cols.size() && other_cols[j] == cols[i];
            if (!found || (unequal_too && other_cells[j] != cells[i])) out.push_back(CellRef{number, cols[i]});
        }
    }
}

void diff_bands(std::uint32_t key, const Band& a, const Band& b, std::vector<CellRef>& out) {
    // The first pass reports cells that b lacks or holds differently, the second only those that a
    // lacks, so a changed cell is listed once. If a holds columns 0 and 1, and b holds a different
    // 1 and also 2, the passes give 0, 1 and then 2. Within a band the result is therefore not
    // row-major.
    append_differences(key, a, b, true, out);
    append_differences(key, b, a, false, out);
}

}  // namespace

std::vector<CellRef> CellStore::diff(const CellStore& other) const {
    // Stands in for the side that has no band under a key, so that all cells of the other side are
    // reported.
    static const Band no_band;
    std::vector<CellRef> out;
    auto a = bands_.begin();
    auto b = other.bands_.begin();
    while (a != bands_.end() || b != other.bands_.end()) {
        // The end checks come before the key comparisons, since an iterator at the end has no key
        // to read.
        if (b == other.bands_.end() || (a != bands_.end() && a->key < b->key)) {
            diff_bands(a->key, *a->band, no_band, out);
            ++a;
        } else if (a == bands_.end() || b->key < a->key) {
            diff_bands(b->key, no_band, *b->band, out);
            ++b;
        } else {
            // Two slots that point at the same band cannot differ.
            if (!a->band.ptr_eq(b->band)) diff_bands(a->key, *a->band, *b->band, out);
            ++a;
            ++b;
        }
    }
    return out;
}

std::optional<RangeRef> CellStore::used_range() const noexcept {
    if (bands_.empty()) return std::nullopt;
    const BandSlot& lowest = bands_.front();
    const BandSlot& highest = bands_.back();
    if (lowest.band->rows.empty() || highest.band->rows.empty()) return std::nullopt;
    std::uint32_t top = sheet_row(lowest.key, lowest.band->rows.front().place());
    std::uint32_t bottom = sheet_row(highest.key, highest.band->rows.back().place());
    // The limits start inverted, so the first band with cells replaces both.
    std::uint32_t left = BandSlot::NO_COL;
    std::uint32_t right = 0;
    for (const BandSlot& slot : bands_) {
        left = std::min<std::uint32_t>(left, slot.first_col);
        right = std::max<std::uint32_t>(right, slot.last_col);
    }
    // Only bands without cells keep first_col above last_col.
    if (left > right) return std::nullopt;
    return RangeRef{CellRef{std::min(top, bottom), left}, CellRef{std::max(top, bottom), right}};
}

}  // namespace orlith_model::store
