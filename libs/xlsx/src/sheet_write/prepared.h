#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_model/features/table.h"
#include "orlith_model/sheet/sheet.h"

// What the sheet writer works out before it writes anything.
namespace orlith_xlsx::sheet_write {

using orlith_core::addr::CellRef;

// A value of a spill written as a plain cell; it points into the sheet's spill arrays.
struct SpilledValue {
    CellRef pos;
    const orlith_core::value::Value* value;
};

struct Prepared {
    // (table, its column names), in the sheet's order; tables of one totals row are left out.
    std::vector<std::pair<const orlith_model::features::Table*, std::vector<std::string>>> tables;
    // Header cells and their column names; a later table's name wins.
    std::map<CellRef, std::string> header_names;
    // Ordered by cell; at most 1,000,000 visited cells of each multi-cell spill.
    std::vector<SpilledValue> spilled;
};

Prepared prepare(const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_xlsx::sheet_write
