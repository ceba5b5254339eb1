#pragma once

#include <span>
#include <vector>

#include "orlith_core/addr.h"

namespace orlith_model::workbook {
class Workbook;
}

namespace orlith_xlsx::array_formula {

// Which formulas of a just-read workbook were written without dynamic arrays, and
// what of their intersections the reader has already made explicit.
struct Legacy {
    // Cells whose formulas the file marks as dynamic arrays, row-major, by sheet; a
    // sheet past the list has none.
    std::span<const std::vector<orlith_core::addr::CellRef>> dynamic;
    // Whether the reader still has to intersect the areas that stand where one value is
    // taken (a text formula), or has done so from the file's own marks (.xls tokens).
    bool operands = true;
};

// A formula written without dynamic arrays keeps the meaning its writer gave it: an
// area standing where one value is taken meets the formula's row or column, and a
// whole result that could span several cells shows its first value ("@", implied, so
// that it is saved as it was read), instead of spilling over its neighbours.
void keep_legacy_meaning(orlith_model::workbook::Workbook& workbook, const Legacy& legacy);

}  // namespace orlith_xlsx::array_formula
