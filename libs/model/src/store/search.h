#pragma once

#include <algorithm>
#include <cstdint>

#include "orlith_model/store/store.h"

// Binary searches shared by the store's source files.
namespace orlith_model::store::search {

// Keys, places and columns are distinct and ascending from 0, so where element k
// holds k every element before it holds less: on a dense sheet the answer is one
// comparison away and the binary search is the fallback.

// The first band slot whose key is at least key.
template <typename Bands>
auto band_at_or_after(Bands& bands, std::uint32_t key) {
    if (key < bands.size() && bands[key].key == key) return bands.begin() + key;
    return std::lower_bound(bands.begin(), bands.end(), key,
                            [](const BandSlot& slot, std::uint32_t k) { return slot.key < k; });
}

// The first row of a band at or after a place; a place of 64 gives the end.
template <typename Rows>
auto row_at_or_after(Rows& rows, std::uint32_t place) {
    if (place < rows.size() && rows[place].place() == place) return rows.begin() + place;
    return std::lower_bound(rows.begin(), rows.end(), place,
                            [](const Row& r, std::uint32_t p) { return r.place() < p; });
}

// The first place in the band under key at or after sheet row `row`: 0 when
// the row lies before the band, 64 when after it.
constexpr std::uint32_t place_at_or_after(std::uint32_t key, std::uint32_t row) noexcept {
    if (band_key(row) != key) return band_key(row) < key ? 0 : 64;
    return row & 63;
}

// The place in the band under key just after sheet row `row`.
constexpr std::uint32_t place_after(std::uint32_t key, std::uint32_t row) noexcept {
    if (band_key(row) != key) return band_key(row) < key ? 0 : 64;
    return (row & 63) + 1;
}

// The index of the first column at or after col.
inline std::size_t col_at_or_after(const Row& row, std::uint32_t col) noexcept {
    auto cols = row.cols();
    if (col < cols.size() && cols[col] == col) return col;
    return static_cast<std::size_t>(std::lower_bound(cols.begin(), cols.end(), col) - cols.begin());
}

// The index one past the last column at or before col.
inline std::size_t col_after(const Row& row, std::uint32_t col) noexcept {
    auto cols = row.cols();
    return static_cast<std::size_t>(std::upper_bound(cols.begin(), cols.end(), col) - cols.begin());
}

}  // namespace orlith_model::store::search
