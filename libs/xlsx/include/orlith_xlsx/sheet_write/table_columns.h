#pragma once

#include <string>
#include <vector>

#include "orlith_model/features/table.h"

namespace orlith_xlsx::sheet_write {

// One name per column of the table's range, unique within the table ignoring letter
// case: a missing or blank name becomes "Column{n}", a clash gets the next free number.
std::vector<std::string> table_columns(const orlith_model::features::Table& table);

}  // namespace orlith_xlsx::sheet_write
