#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_xlsx/write/out.h"

namespace orlith_xlsx::sheet_write {

// The name a table is written under: made valid ("My Table" → "My_Table", "Table{id}"
// when nothing usable is left) and made unique across the save by appending 2, 3, …;
// the name is recorded in `out`.
std::string table_name(std::string_view name, std::uint32_t id, write::Out& out);

}  // namespace orlith_xlsx::sheet_write
