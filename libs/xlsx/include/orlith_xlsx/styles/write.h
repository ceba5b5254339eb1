#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/style.h"

namespace orlith_xlsx::styles {

struct StylesOut {
    std::string text;                                               // the whole part
    std::unordered_map<std::string, std::uint32_t> num_fmt_ids;     // custom codes by text
};

// One cell format per style of the table, in id order, so a cell's StyleId is its "s"
// index. The extra codes (the pivot tables' formats) join the custom formats last.
StylesOut write_styles(const orlith_model::workbook::Workbook& book, std::span<const orlith_model::style::Style> dxfs,
                       std::span<const std::string> extra_codes);

}  // namespace orlith_xlsx::styles
