#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xlsb/records.h"

namespace orlith_xlsx::xlsb {

inline constexpr std::size_t MAX_SHEETS = 1024;

// One entry of the workbook part's sheet list.
struct SheetInfo {
    std::string name;
    std::optional<std::string> rel_id;  // absent for module sheets
    std::uint8_t visibility = 0;        // 0 visible, 1 hidden, 2 very hidden
};

// The sheet list of the workbook part; sets the workbook's date system.
orlith_core::Result<std::vector<SheetInfo>, IoError> workbook(Span part, orlith_model::workbook::Workbook& book,
                                                              ReadReport& report);

}  // namespace orlith_xlsx::xlsb
