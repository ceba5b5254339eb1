#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "orlith_core/result.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xls/budget.h"
#include "orlith_xlsx/xls/globals.h"
#include "orlith_xlsx/xls/records.h"

namespace orlith_xlsx::xls {

// A FORMULA cell whose tokens only point at the anchor of a shared or array formula.
struct Pending {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::uint16_t anchor_row = 0;
    std::uint16_t anchor_col = 0;
};

struct SheetRead {
    orlith_model::sheet::Sheet sheet;
    orlith_model::workbook::CalcSettings calc;  // precision as displayed is the globals'
};

// One worksheet substream, starting at the BOUNDSHEET's position; none when the
// substream is not a BIFF8 worksheet (a dialog sheet, or another version).
orlith_core::Result<std::optional<SheetRead>, IoError> worksheet(records::Bytes stream, const BoundSheet& bound,
                                                                 const Globals& globals,
                                                                 std::span<const orlith_model::style::StyleId> styles,
                                                                 Budget& budget, ReadReport& report);

}  // namespace orlith_xlsx::xls
