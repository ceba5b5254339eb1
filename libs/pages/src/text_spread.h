#pragma once

#include <span>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_pages/block.h"

namespace orlith_pages {

// How far a cell's text may spread over the empty neighbours on its row. A
// neighbour is free when it shows no value (stored or spilled) and lies in
// none of the block's merged ranges.
class TextSpread {
public:
    // Scans stop past these, so a long text in an empty row never walks the whole row.
    static constexpr double MAX_CENTRING_PIXELS = 20'000;
    static constexpr float MAX_OVERFLOW_POINTS = 20'000;

    TextSpread(const Block& block, std::span<const orlith_core::addr::RangeRef> merges,
               orlith_core::addr::CellRef cell);

    // Points right of the cell over the free neighbours that centre across too.
    float centring() const;
    // Points of whole free columns that cover `need`, to the right (+1) or left (−1).
    float overflow(int direction, float need) const;

private:
    bool free(std::uint32_t col) const;

    const Block& block_;
    std::vector<orlith_core::addr::RangeRef> row_merges_;  // the block's merges on the cell's row
    orlith_core::addr::CellRef cell_;
};

}  // namespace orlith_pages
