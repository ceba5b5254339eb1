#pragma once

#include <vector>

#include "orlith_model/sheet/names.h"
#include "orlith_xlsx/read/ctx.h"

namespace orlith_xlsx::sheet_read {

// Appends the scenarios every sheet held to the workbook's own list, after any the
// names already hold.
void add_scenarios(read::Ctx& ctx, std::vector<orlith_model::workbook::DefinedName>& names);

}  // namespace orlith_xlsx::sheet_read
