#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/preserved.h"

// What-if data tables the file gave, kept as read: the model holds their results as
// values, and the save writes each table's formula element again while what it reads
// and fills is unchanged.
namespace orlith_xlsx::passthrough {

// The most cells a kept table's frame may hold; a larger table keeps its values only.
inline constexpr std::uint64_t MAX_DATA_TABLE_FRAME = 100'000;

// The table's frame (its range with the row above and the column to the left) as the
// sheet holds it now, row by row; nothing when it holds more than the cap.
std::optional<std::vector<orlith_model::preserved::DataTableCell>> data_table_frame(
    const orlith_model::sheet::Sheet& sheet, const orlith_core::addr::RangeRef& range);

// The formula elements of the sheet's kept tables whose frames are unchanged, by the
// cell that carries each.
std::map<orlith_core::addr::CellRef, const std::string*> unchanged_data_tables(const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_xlsx::passthrough
