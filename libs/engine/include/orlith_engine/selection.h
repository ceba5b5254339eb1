#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_engine::selection {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// What the user has selected on one sheet. Nothing ties the fields together,
// but every selection built here has a range, holding the active cell and the anchor.
struct Selection {
    CellRef active;
    CellRef anchor;  // where an extended selection grows from
    std::vector<RangeRef> ranges{RangeRef{}};

    // The one cell, as active cell, anchor and range.
    static Selection at(CellRef cell);

    // Widens each range over every merged area it touches, until none is left half in.
    void expand_merges(const orlith_model::sheet::Sheet& sheet);
    // "A1:B2,D4": the ranges without "$", in selection order.
    std::string a1() const;

    friend bool operator==(const Selection&, const Selection&) = default;
};

// The block of data around a cell: the rectangle grown by every row and column
// next to it (corners included) that holds an occupied cell.
RangeRef current_region(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col);

// Where a move to the edge of the data lands (Ctrl+arrow); steps are -1, 0 or 1.
CellRef jump(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col, int row_step,
             int col_step);

}  // namespace orlith_engine::selection
