#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <orlith_model/sheet/workbook.h>

// Services of the layers above that some scans need, for one position of a
// sheet (by index) of a workbook; the model cannot call them directly.
namespace orlith_model::scan {

using CellTest = std::function<bool(const workbook::Workbook&, std::size_t sheet, std::uint32_t row, std::uint32_t col)>;
using CellText =
    std::function<std::string(const workbook::Workbook&, std::size_t sheet, std::uint32_t row, std::uint32_t col)>;

}  // namespace orlith_model::scan
