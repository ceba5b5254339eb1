#pragma once

#include <compare>
#include <cstdint>

#include "orlith_calc/fx_hash.h"
#include "orlith_core/addr.h"

namespace orlith_calc {

// A cell of the recalculation state: the sheet's position in the workbook and the cell.
// Ordered by sheet, row, column.
struct CellKey {
    std::uint64_t sheet = 0;
    orlith_core::addr::CellRef cell;

    friend constexpr auto operator<=>(const CellKey&, const CellKey&) = default;
};

constexpr std::uint64_t fx_hash(const CellKey& key) noexcept {
    FxHasher h;
    h.write(key.sheet);
    h.write(key.cell.row);
    h.write(key.cell.col);
    return h.finish();
}

}  // namespace orlith_calc
