#pragma once

#include <optional>
#include <string>

#include "orlith_model/sheet/workbook.h"

namespace orlith_xlsx::write {

// The refusal of the first sheet name the format cannot hold, in sheet order.
std::optional<std::string> sheet_name_refusal(const orlith_model::workbook::Workbook& book);

}  // namespace orlith_xlsx::write
